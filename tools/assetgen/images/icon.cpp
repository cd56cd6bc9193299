// The program icon: the bird clock in nine images (48, 32 and 16 pixels at 4, 8 and 24 bits).
#include "images/pictures.h"

#include <algorithm>
#include <cstring>

namespace art {

namespace {

void setRgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The path survives the fill so that the caller can stroke an outline on the same shape. The
// gradient stays the current source, so a plain colour has to be set before that stroke. A caller
// that does not stroke must clear the path itself.
void fillGrad(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context took its own reference when the pattern became the source, so this only gives up
    // ours.
    cairo_pattern_destroy(g);
}

// The bird clock on a 48-unit square, simplified more as the size drops.
void drawIconClock(cairo_t* cr, int size)
{
    const Rgb outline = hex(0x1a0c04), wood = hex(0x9a5e2e), woodDark = hex(0x5a3214), roof = hex(0x6a3818),
              leaf = hex(0x7a4a20), ivory = hex(0xf4ead0), brass = hex(0xd8a840);
    // Widths are in units of the 48-unit drawing, so they rise as the icon shrinks: 2.0 units at
    // 16 pixels is 0.67 pixel, 1.8 at 32 is 1.2 pixels, 1.3 at 48 is 1.3 pixels.
    double lw = size <= 16 ? 2.0 : (size <= 32 ? 1.8 : 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // pendulum and weights below the case
    if (size > 16) {
        // The rod starts at 36, above the lower edge of the house at 37; the house is painted
        // later and hides its top end.
        cairo_move_to(cr, 24, 36);
        cairo_line_to(cr, 24, 42);
        cairo_set_line_width(cr, lw);
        setRgb(cr, brass);
        cairo_stroke(cr);
        cairo_move_to(cr, 24, 40);
        cairo_curve_to(cr, 19, 42, 21, 46, 24, 47.5);
        cairo_curve_to(cr, 27, 46, 29, 42, 24, 40);
        fillGrad(cr, 20, 40, 28, 47, leaf, woodDark);
        setRgb(cr, outline);
        cairo_set_line_width(cr, lw * 0.6);
        cairo_stroke(cr);
        for (int s = -1; s <= 1; s += 2) {
            cairo_rectangle(cr, 24 + s * 9 - 1.6, 38, 3.2, 8);
            fillGrad(cr, 0, 38, 0, 46, brass, woodDark);
            setRgb(cr, outline);
            cairo_set_line_width(cr, lw * 0.5);
            cairo_stroke(cr);
        }
    }
    if (size <= 16) {
        // a plain pendulum under the case
        cairo_move_to(cr, 24, 36);
        cairo_line_to(cr, 24, 42);
        cairo_set_line_width(cr, 2.4);
        setRgb(cr, brass);
        cairo_stroke(cr);
        cairo_arc(cr, 24, 43, 3.6, 0, 2 * M_PI);
        fillGrad(cr, 20, 40, 28, 47, brass, woodDark);
        // fillGrad left the circle in the path; without this it would be filled and outlined again
        // together with the house.
        cairo_new_path(cr);
    }
    // leaves at the sides
    if (size > 16) {
        for (int s = -1; s <= 1; s += 2)
            for (int k = 0; k < 2; ++k) {
                double y = 22 + k * 9;
                cairo_save(cr);
                cairo_translate(cr, 24 + s * 11, y);
                // With s = -1 this mirrors the outline, so one set of curves serves both sides.
                // The path is already fixed in device space when the matrix is restored, and
                // gradient and pen then work in normal coordinates.
                cairo_scale(cr, s, 1);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, 4, -5, 9, -4, 11, 1);
                cairo_curve_to(cr, 8, 4, 4, 5, 0, 3);
                cairo_close_path(cr);
                cairo_restore(cr);
                fillGrad(cr, 14, y - 4, 34, y + 4, leaf, woodDark);
                setRgb(cr, outline);
                cairo_set_line_width(cr, lw * 0.6);
                cairo_stroke(cr);
            }
    }
    // house
    double hx0 = size <= 16 ? 10 : 13, hx1 = 48 - hx0;
    cairo_move_to(cr, hx0, 37);
    cairo_line_to(cr, hx0, 19);
    cairo_line_to(cr, 24, 9);
    cairo_line_to(cr, hx1, 19);
    cairo_line_to(cr, hx1, 37);
    cairo_close_path(cr);
    fillGrad(cr, hx0, 10, hx1, 37, wood, woodDark);
    setRgb(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // roof
    double ro = size <= 16 ? 5 : 6;
    // The eaves reach ro units beyond the walls: from 5 to 43 at 16 pixels, from 7 to 41 at the
    // larger sizes. Painted after the house, the band covers its gable.
    cairo_move_to(cr, hx0 - ro, 22);
    cairo_line_to(cr, 24, 6);
    cairo_line_to(cr, hx1 + ro, 22);
    cairo_line_to(cr, hx1 + ro - 2, 24.5);
    cairo_line_to(cr, 24, 10.5);
    cairo_line_to(cr, hx0 - ro + 2, 24.5);
    cairo_close_path(cr);
    fillGrad(cr, 0, 6, 0, 24, roof, woodDark);
    setRgb(cr, outline);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    // bird on the roof
    if (size > 16) {
        cairo_save(cr);
        cairo_translate(cr, 24, 4.5);
        // The unit circle becomes an ellipse 8.4 by 4.8 units. The head joins the same path, and
        // since both arcs run the same way round, the winding rule keeps their overlap filled.
        cairo_scale(cr, 4.2, 2.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_arc(cr, 20.5, 3, 1.8, 0, 2 * M_PI);
        setRgb(cr, leaf);
        cairo_fill(cr);
        cairo_move_to(cr, 19, 2.8);
        cairo_line_to(cr, 16.8, 3.4);
        cairo_line_to(cr, 19, 3.8);
        setRgb(cr, brass);
        cairo_fill(cr);
    }
    // door
    if (size > 16) {
        cairo_rectangle(cr, 22, 15, 4, 5);
        setRgb(cr, outline);
        cairo_fill(cr);
    }
    // dial
    double dr = size <= 16 ? 9 : 7;
    double dy = size <= 16 ? 27 : 28;
    cairo_arc(cr, 24, dy, dr + (size <= 16 ? 1.8 : 1.2), 0, 2 * M_PI);
    setRgb(cr, brass);
    cairo_fill(cr);
    cairo_arc(cr, 24, dy, dr, 0, 2 * M_PI);
    setRgb(cr, ivory);
    cairo_fill(cr);
    if (size > 16) {
        for (int i = 0; i < 12; ++i) {
            // Sine for x and minus cosine for y put i = 0 at the top and run clockwise in steps of
            // 30 degrees.
            double a = i * M_PI / 6;
            cairo_move_to(cr, 24 + (dr - 1.8) * std::sin(a), dy - (dr - 1.8) * std::cos(a));
            cairo_line_to(cr, 24 + (dr - 0.6) * std::sin(a), dy - (dr - 0.6) * std::cos(a));
        }
        setRgb(cr, outline);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // hands at ten past ten
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setRgb(cr, outline);
    double a1 = -60 * M_PI / 180, a2 = 60 * M_PI / 180;
    cairo_move_to(cr, 24, dy);
    cairo_line_to(cr, 24 + dr * 0.6 * std::sin(a1), dy - dr * 0.6 * std::cos(a1));
    cairo_set_line_width(cr, size <= 16 ? 3.0 : 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 24, dy);
    cairo_line_to(cr, 24 + dr * 0.85 * std::sin(a2), dy - dr * 0.85 * std::cos(a2));
    cairo_set_line_width(cr, size <= 16 ? 2.4 : 1.1);
    cairo_stroke(cr);
}

}  // namespace

// Each size is drawn afresh rather than reduced from the largest, because drawIconClock leaves out
// detail by size. The images are appended size by size, each at 4, 8 and then 24 bits.
void MakeIcon(Catalogue& cat)
{
    for (int size : {48, 32, 16}) {
        const int S = 8;
        Canvas c(size, size, S);
        // The canvas already scales by S, so this adds only the step from 48 units to the icon
        // size: at 16 pixels one unit covers 8 * 16 / 48 = 2.67 canvas pixels.
        cairo_scale(c.cr(), size / 48.0, size / 48.0);
        drawIconClock(c.cr(), size);
        Image im = downsample(c.image(), S);
        std::vector<uint8_t> rgb(size_t(size) * size * 3), transparent(size_t(size) * size);
        for (int i = 0; i < size * size; ++i) {
            float a = im.p[size_t(i) * 4 + 3];
            // The mask has one bit of meaning per pixel, so an edge pixel under half covered
            // vanishes, and any other is shown solid in its unpremultiplied colour.
            transparent[size_t(i)] = a < 0.5f;
            for (int ch = 0; ch < 3; ++ch)
                rgb[size_t(i) * 3 + ch] = uint8_t(std::lround(clamp01(a > 0 ? im.p[size_t(i) * 4 + ch] / a : 0) * 255));
            // Windows combines the colour under a masked pixel with the desktop by XOR, so
            // anything but black there would tint the background.
            if (transparent[size_t(i)])
                rgb[size_t(i) * 3] = rgb[size_t(i) * 3 + 1] = rgb[size_t(i) * 3 + 2] = 0;
        }
        for (int bpp : {4, 8, 24}) {
            IconImage ii;
            ii.size = size;
            ii.bpp = bpp;
            ii.transparent = transparent;
            if (bpp == 24) {
                ii.pixels = rgb;
            } else {
                // The mask doubles as the list of pixels to force to black, which keeps them black
                // through the colour reduction as well.
                Pixels q = quantise(rgb, size, size, bpp == 4 ? 0.0f : 0.3f, bpp == 4 ? 16 : 256, &transparent);
                ii.pixels = q.data;
                ii.palette = q.palette;
                // A palette with fewer entries is padded with black to the full 48 or 768 bytes
                // that IconImage promises.
                ii.palette.resize(size_t(bpp == 4 ? 16 : 256) * 3);
            }
            cat.icon.push_back(ii);
        }
    }
}

}  // namespace art
