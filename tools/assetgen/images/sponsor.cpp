// The sponsor's pictures: the banner (106) and the About box's bitmap, both showing a
// painted figure, an apple picker, in an orchard.
#include "images/pictures.h"
#include "images/pixel_convert.h"

#include <algorithm>
#include <cstring>

namespace art {

namespace {

// Draws the two pictures with cairo at 4 times their final size, roughens the painted figure with
// noise, then shrinks the result. MakeSponsor runs it all and stores the output in the catalogue:
// the banner as opaque RGB at each size, the About picture as a 16-entry palette with one index
// byte per pixel. The drawing helpers share the caller's cairo context, so the path, source, line
// width and cap that one step leaves behind carry into the next. Things nearer the viewer are
// painted later.
void setRgb(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Adds a closed leaf outline from (x, y) to a tip len away along ang, without filling it. The path
// keeps its place when the transform is restored, so the caller can set a colour and fill
// afterwards.
void leafShape(cairo_t* cr, double x, double y, double ang, double len, double wid)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, ang);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -wid, len * 0.7, -wid * 0.8, len, 0);
    cairo_curve_to(cr, len * 0.7, wid * 0.8, len * 0.3, wid, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Foliage: seeded clusters of leaves in several greens, with apples.
void foliage(cairo_t* cr, double cx, double cy, double rx, double ry, int n, double leafLen, uint32_t seed,
             int apples)
{
    const Rgb greens[] = {hex(0x1e4a1c), hex(0x2f6a24), hex(0x4a8a2e), hex(0x6aa23a), hex(0x24561e)};
    for (int i = 0; i < n; ++i) {
        // The second hashf argument picks an independent stream per property, and the fixed seed
        // repeats the same cluster on each run. The square root spreads leaves evenly by area: a
        // hash of 0.25 lands at half the radius, and a quarter of the leaves fall inside it.
        double a = hashf(i, 1, seed) * 2 * M_PI, rr = std::sqrt(hashf(i, 2, seed));
        double x = cx + std::cos(a) * rx * rr, y = cy + std::sin(a) * ry * rr;
        double ang = hashf(i, 3, seed) * 2 * M_PI;
        double len = leafLen * (0.7 + 0.6 * hashf(i, 4, seed));
        leafShape(cr, x, y, ang, len, len * 0.32);
        // lighter leaves towards the upper left, where the light comes from
        double lightness = std::clamp(0.5 - (x - cx) / rx * 0.25 - (y - cy) / ry * 0.3 + (hashf(i, 5, seed) - 0.5), 0.0,
                                      0.999);
        // Lightness 0.5 gives int(2.495) = 2, the middle green. Index 4 is folded onto 3, so the
        // brightest leaves get the light 0x6aa23a and not the dark green that ends the list.
        setRgb(cr, greens[std::min(4, int(lightness * 4.99)) == 4 ? 3 : int(lightness * 4.99)]);
        cairo_fill(cr);
    }
    // Apples come after all the leaves so that none is hidden, and the factor 0.85 holds their
    // centres inside the cluster's rim.
    for (int i = 0; i < apples; ++i) {
        double a = hashf(i, 11, seed) * 2 * M_PI, rr = std::sqrt(hashf(i, 12, seed)) * 0.85;
        double x = cx + std::cos(a) * rx * rr, y = cy + std::sin(a) * ry * rr;
        double r = leafLen * 0.38;
        cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.62, 0.42);
        cairo_pattern_add_color_stop_rgb(g, 0.45, 0.85, 0.12, 0.08);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.04, 0.03);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        // cairo_set_source took its own reference, so this gives up just the creator's one.
        cairo_pattern_destroy(g);
    }
}

// The apple picker, standing, reaching up with her right hand, a basket on her left arm.
// Drawn in a 100 x 140 box with her feet at (50, 136).
void figure(cairo_t* cr)
{
    const Rgb skin = hex(0xe8b48c), skinShade = hex(0xb87a56), hair = hex(0x5a2e14), dress = hex(0x2c4f8a),
              dressShade = hex(0x1c3462), apron = hex(0xf0e8d4), apronShade = hex(0xc8bca0), basket = hex(0xa8742e);
    // skirt
    cairo_move_to(cr, 38, 70);
    cairo_curve_to(cr, 30, 96, 24, 120, 22, 134);
    cairo_curve_to(cr, 40, 138, 62, 138, 76, 134);
    cairo_curve_to(cr, 72, 118, 66, 94, 60, 70);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(22, 0, 76, 0);
    // The gradient spans the skirt's width, lit at the left. Its strongest channel is 138 / 255 *
    // 1.2 = 0.65, so the brightening stays below 1.
    cairo_pattern_add_color_stop_rgb(g, 0, dress.r * 1.2, dress.g * 1.2, dress.b * 1.2);
    cairo_pattern_add_color_stop_rgb(g, 1, dressShade.r, dressShade.g, dressShade.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // apron
    cairo_move_to(cr, 40, 72);
    cairo_curve_to(cr, 36, 96, 34, 114, 36, 128);
    cairo_curve_to(cr, 46, 130, 56, 130, 62, 126);
    cairo_curve_to(cr, 62, 110, 60, 92, 56, 72);
    cairo_close_path(cr);
    g = cairo_pattern_create_linear(34, 0, 62, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, apron.r, apron.g, apron.b);
    cairo_pattern_add_color_stop_rgb(g, 1, apronShade.r, apronShade.g, apronShade.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // folds
    setRgb(cr, dressShade, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 66, 90);
    cairo_curve_to(cr, 68, 108, 70, 120, 71, 132);
    cairo_move_to(cr, 30, 104);
    cairo_curve_to(cr, 28, 116, 27, 124, 27, 132);
    cairo_stroke(cr);
    // bodice
    cairo_move_to(cr, 38, 72);
    cairo_curve_to(cr, 36, 60, 38, 48, 42, 42);
    cairo_line_to(cr, 58, 42);
    cairo_curve_to(cr, 62, 50, 62, 62, 60, 72);
    cairo_close_path(cr);
    setRgb(cr, dress);
    cairo_fill(cr);
    // raised right arm (her right, our left) reaching to the branch
    cairo_move_to(cr, 43, 46);
    cairo_curve_to(cr, 36, 34, 32, 20, 30, 8);
    cairo_set_line_width(cr, 6.5);
    // The round cap stays set for the later strokes of the figure, the other arm and the basket
    // lines included. Both callers wrap figure() in a save and restore, which ends its effect.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setRgb(cr, dress);
    cairo_stroke(cr);
    cairo_move_to(cr, 31, 12);
    cairo_line_to(cr, 29, 3);
    cairo_set_line_width(cr, 4.5);
    setRgb(cr, skin);
    cairo_stroke(cr);
    // left arm down to the basket
    cairo_move_to(cr, 58, 46);
    cairo_curve_to(cr, 64, 56, 66, 66, 64, 76);
    cairo_set_line_width(cr, 6);
    setRgb(cr, dressShade);
    cairo_stroke(cr);
    // basket with apples
    cairo_move_to(cr, 56, 82);
    cairo_curve_to(cr, 58, 96, 78, 96, 80, 82);
    cairo_close_path(cr);
    setRgb(cr, basket);
    cairo_fill(cr);
    setRgb(cr, hex(0x6a4418));
    cairo_set_line_width(cr, 0.8);
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 57 + k * 0.5, 84 + k * 2.5);
        cairo_line_to(cr, 79 - k * 0.5, 84 + k * 2.5);
    }
    cairo_stroke(cr);
    // With y pointing down, angles from pi to 2 pi pass over the top, so this is the upright
    // handle. It is stroked after the arm and therefore crosses in front of it.
    cairo_arc(cr, 68, 80, 12, M_PI * 1.05, M_PI * 1.95);
    cairo_set_line_width(cr, 1.8);
    setRgb(cr, basket);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, 62 + k * 6, 81 - (k == 1 ? 2 : 0), 3.2, 0, 2 * M_PI);
        setRgb(cr, k == 1 ? hex(0xd02418) : hex(0xb81a12));
        cairo_fill(cr);
    }
    // neck and head, in profile looking up
    cairo_rectangle(cr, 46, 34, 6, 9);
    setRgb(cr, skinShade);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 48, 28);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 8, 9.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The transform is undone before the gradient is set, because cairo ties a pattern to the
    // transform in force at that moment. The gradient is thus in figure units while the head stays
    // a tilted 8 by 9.5 ellipse.
    cairo_restore(cr);
    g = cairo_pattern_create_radial(44, 24, 1, 48, 28, 10);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, skinShade.r, skinShade.g, skinShade.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // hair with a bun, and a kerchief
    cairo_move_to(cr, 42, 22);
    cairo_curve_to(cr, 44, 14, 56, 14, 58, 22);
    cairo_curve_to(cr, 59, 28, 57, 34, 54, 36);
    cairo_curve_to(cr, 54, 30, 50, 24, 42, 22);
    cairo_close_path(cr);
    setRgb(cr, hair);
    cairo_fill(cr);
    cairo_arc(cr, 59, 30, 4.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 41, 22);
    cairo_curve_to(cr, 44, 13, 56, 12, 59, 21);
    cairo_line_to(cr, 56, 20);
    cairo_curve_to(cr, 52, 16, 46, 17, 43, 23);
    cairo_close_path(cr);
    setRgb(cr, hex(0xc8302a));
    cairo_fill(cr);
    // eye and cheek
    cairo_arc(cr, 43.5, 27, 0.9, 0, 2 * M_PI);
    setRgb(cr, hex(0x2a1408));
    cairo_fill(cr);
    cairo_arc(cr, 44, 31, 2, 0, 2 * M_PI);
    setRgb(cr, hex(0xf08070), 0.4);
    cairo_fill(cr);
    // shoes
    cairo_save(cr);
    cairo_translate(cr, 40, 135);
    cairo_scale(cr, 6, 2.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 58, 135);
    cairo_scale(cr, 6, 2.5);
    // Both shoes are one path. The arc joins itself to the first shoe by a line along y = 135, and
    // closing the path returns along it, so the link encloses no area.
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, hex(0x3a2010));
    cairo_fill(cr);
}

// Painterly texture: gentle brush-stroke noise over whatever was painted.
void brushTexture(Image& im, float scale, uint32_t seed)
{
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            float* q = im.at(x, y);
            if (q[3] <= 0)
                continue;
            // Noise moves more slowly down the picture than across it, which stretches the strokes
            // vertically: about 3 times for the first term, 4 times for the finer second one.
            float n = 0.09f * fbm(x * scale, y * scale * 0.35f, 3, seed) + 0.04f * noise2(x * scale * 4, y * scale, seed + 1);
            // Colours are premultiplied, so no channel may exceed the alpha. An opaque 0.95
            // brightened by 0.1 would be 1.045 and is cut to 1.
            for (int c = 0; c < 3; ++c)
                q[c] = std::clamp(q[c] * (1 + n), 0.f, q[3]);
        }
}

// Returns the banner at 211k x 86k pixels. Coordinates below are banner pixels at any k, since the
// canvas scales them. Unpainted parts stay transparent black, which rgbFrom turns into plain
// black.
Image renderBanner(int k)
{
    const int S = 4, W = 211, H = 86;
    Canvas c(W, H, S * k);
    cairo_t* cr = c.cr();
    // a dusky glow behind the figure
    cairo_pattern_t* glow = cairo_pattern_create_radial(36, 44, 4, 36, 44, 46);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.16, 0.24, 0.12, 1);
    // Past radius 46 the last stop carries on with zero alpha, so painting the whole canvas leaves
    // the rest of it empty.
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // the branch and its leaves over her head
    cairo_move_to(cr, 0, 8);
    cairo_curve_to(cr, 20, 4, 40, 8, 66, 4);
    cairo_set_line_width(cr, 2.6);
    setRgb(cr, hex(0x4a2c14));
    cairo_stroke(cr);
    foliage(cr, 30, 9, 34, 9, 70, 9, 7, 4);
    // grass
    foliage(cr, 36, 84, 36, 4, 60, 7, 9, 0);
    cairo_save(cr);
    cairo_translate(cr, 6, 6);
    // The 0.58 scale puts her hand at about (23, 8), among the leaves, and her feet at (35, 85),
    // on the grass.
    cairo_scale(cr, 0.58, 0.58);
    figure(cr);
    cairo_restore(cr);
    Image pic = c.image();
    // Noise is read per supersampled pixel, so dividing by k keeps the strokes in place: banner x
    // = 10 is 40 * 0.06 = 2.4 at k = 1 and 80 * 0.03 = 2.4 at k = 2.
    brushTexture(pic, 0.06f / k, 17);
    // lettering: cream with a warm shadow, an apple-red rule between the words
    Canvas t(W, H, S * k);
    // The lettering gets its own canvas and is laid over after brushTexture, which keeps its edges
    // and colours free of the brush noise.
    cr = t.cr();
    setFont(cr, kSerifBoldItalic, 30);
    for (int pass = 0; pass < 2; ++pass) {
        double o = pass == 0 ? 1.2 : 0;
        textPath(cr, "Orchard", 141 + o, 27 + o, 0.5, 0.5);
        textPath(cr, "Lane", 147 + o, 66 + o, 0.5, 0.5);
        if (pass == 0) {
            setRgb(cr, hex(0x3a1a08));
            cairo_fill(cr);
        } else {
            // One gradient serves both words. Its dip and rise at 0.45 and 0.55 fall at y = 41.7
            // and 48.3, in the gap between them, so each word runs from pale to deep.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, 78);
            cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.80);
            cairo_pattern_add_color_stop_rgb(g, 0.45, 0.96, 0.84, 0.58);
            cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.93, 0.76);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.90, 0.74, 0.46);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    }
    cairo_move_to(cr, 100, 46.5);
    cairo_line_to(cr, 182, 46.5);
    cairo_set_line_width(cr, 1.2);
    setRgb(cr, hex(0xb02418));
    cairo_stroke(cr);
    cairo_arc(cr, 190, 46.5, 3.4, 0, 2 * M_PI);
    setRgb(cr, hex(0xc82a1c));
    cairo_fill(cr);
    cairo_move_to(cr, 190, 43);
    cairo_curve_to(cr, 191, 40, 193, 39, 195, 39);
    cairo_set_line_width(cr, 1);
    setRgb(cr, hex(0x4a8a2e));
    cairo_stroke(cr);
    pic.overImage(t.image());
    return downsample(pic, S);
}

Image renderAboutPicture()
{
    const int S = 4, W = 79, H = 94;
    Canvas c(W, H, S);
    cairo_t* cr = c.cr();
    // foliage behind, the figure, foliage in front at the sides
    foliage(cr, 40, 26, 36, 22, 160, 10, 21, 6);
    cairo_save(cr);
    cairo_translate(cr, 8, 20);
    // The height is squeezed more than the width: 140 * 0.52 = 73 ends at y = 93, inside the 94
    // rows, where 0.62 would run to 107.
    cairo_scale(cr, 0.62, 0.52);
    figure(cr);
    cairo_restore(cr);
    foliage(cr, 8, 70, 9, 20, 40, 9, 23, 1);
    foliage(cr, 72, 64, 8, 24, 40, 9, 25, 2);
    foliage(cr, 40, 90, 36, 4, 50, 7, 27, 0);
    Image pic = c.image();
    brushTexture(pic, 0.08f, 29);
    return downsample(pic, S);
}

}  // namespace

void MakeSponsor(Catalogue& cat)
{
    cat.png[106] = rgbFrom(renderBanner(1));
    for (int k : kLargerSizes)
        cat.png[LargerId(106, k)] = rgbFrom(renderBanner(k));

    // About bitmap: 15 colours of the picture plus the colour key, entry 0.
    Image pic = renderAboutPicture();
    // These must equal the size renderAboutPicture returns, because the loops index its pixels
    // with them.
    const int W = 79, H = 94;
    std::vector<uint8_t> rgb(size_t(W) * H * 3);
    std::vector<uint8_t> key(size_t(W) * H);
    for (int i = 0; i < W * H; ++i) {
        // Pixels less than half covered become the key. The rest are divided by their alpha to
        // regain the full colour, so 0.2 at alpha 0.8 gives 0.25 and is stored as 64; zero alpha
        // skips the division.
        float a = pic.p[size_t(i) * 4 + 3];
        key[size_t(i)] = a < 0.5f;
        for (int ch = 0; ch < 3; ++ch)
            rgb[size_t(i) * 3 + ch] = uint8_t(std::lround(clamp01(a > 0 ? pic.p[size_t(i) * 4 + ch] / a : 0) * 255));
    }
    // quantise only the figure's pixels: fill the key area with a figure colour first
    std::vector<uint8_t> solid = rgb;
    // Flattening the keyed pixels to black keeps their faint edge colours from competing for the
    // 15 entries. The indices they receive are dropped below.
    for (int i = 0; i < W * H; ++i)
        if (key[size_t(i)])
            solid[size_t(i) * 3] = solid[size_t(i) * 3 + 1] = solid[size_t(i) * 3 + 2] = 0;
    Pixels q = quantise(solid, W, H, 0.0f, 15, nullptr);
    cat.aboutPalette.assign(16 * 3, 0);
    cat.aboutPalette[0] = 0;
    cat.aboutPalette[1] = 128;
    cat.aboutPalette[2] = 128;
    for (int k = 0; k < 15; ++k) {
        uint8_t* d = &cat.aboutPalette[size_t(k + 1) * 3];
        // Picture colours move up one place, entry 0 to 1 and entry 14 to 15, leaving 0 for the
        // key. The quantised palette must hold 15 entries, as all are copied.
        std::memcpy(d, &q.palette[size_t(k) * 3], 3);
        if (d[0] == 0 && d[1] == 128 && d[2] == 128)
            d[2] = 127;  // never the key
    }
    cat.aboutIndices.resize(size_t(W) * H);
    // The index shift has to match the palette shift above, or each pixel would show its
    // neighbour's colour.
    for (int i = 0; i < W * H; ++i)
        cat.aboutIndices[size_t(i)] = key[size_t(i)] ? 0 : uint8_t(q.data[size_t(i)] + 1);
}

}  // namespace art
