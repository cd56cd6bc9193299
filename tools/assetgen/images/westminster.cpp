// The Westminster clock: the walnut case (134), its window mask (133), the reflection on
// the pendulum bob (131) and the steel hand (132).
#include "images/pictures.h"
#include "images/pixel_convert.h"
#include "images/relief.h"

#include <algorithm>

namespace art {

namespace {

// Builds the clock's four pictures in code, at catalogue size and at larger sizes. The case and
// the hand are stacks of coverage masks painted into a Relief, lit once all layers are in place,
// then reduced; the bob is computed pixel by pixel. Masks are drawn in picture pixels, while the
// height and colour callbacks receive supersampled pixels and divide by the build factor, so a
// layer looks alike at any size. Layer order matters, since a later layer covers an earlier one.
// The case also yields the window mask, which keeps the two aligned.
constexpr int kS = 3;
constexpr int kW = 256, kH = 512;
constexpr double kCx = 127.5;

// Three woods: upright grain for the large boards, level grain for the mouldings, and a tightly
// ringed, strongly warped burl for the decorative panels. Separate seeds keep their patterns from
// repeating one another.
const WoodStyle kWalnut{hex(0x2e170a), hex(0x8e5a32), 90, 22, 1.3f, 0.75f, 0.3f, 0.3f, 71};
const WoodStyle kWalnutCross{hex(0x2e170a), hex(0x84522e), 0, 16, 1.3f, 0.7f, 0.25f, 0.32f, 72};
const WoodStyle kBurl{hex(0x24120a), hex(0x9a6434), 35, 5, 3.5f, 0.3f, 0.25f, 0.58f, 73};

// The glass, in picture pixels.
constexpr double kGlassX0 = 82, kGlassX1 = 174, kGlassY0 = 282, kGlassY1 = 406;
constexpr double kMullion1 = 99, kMullion2 = 156;  // centres of the two chrome bars

// Adds a closed octagon with flat sides at top, bottom, left and right. r reaches the corners; the
// flats lie at 0.924 r, so 84 gives about 77.6.
void octagon(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 8; ++i) {
        double a = (22.5 + 45 * i) * M_PI / 180;
        double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Adds the window outline, rounded by 10 at the top corners and square at the bottom. The caller
// fills it.
void glassPath(cairo_t* cr)
{
    double r = 10;
    cairo_move_to(cr, kGlassX0, kGlassY1);
    cairo_line_to(cr, kGlassX0, kGlassY0 + r);
    cairo_arc(cr, kGlassX0 + r, kGlassY0 + r, r, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, kGlassX1 - r, kGlassY0);
    cairo_arc(cr, kGlassX1 - r, kGlassY0 + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_line_to(cr, kGlassX1, kGlassY1);
    cairo_close_path(cr);
}

// Adds two bars 3.2 wide that run 1 pixel past the glass at each end, so no sliver of glass shows
// between bar and frame.
void mullions(cairo_t* cr)
{
    cairo_rectangle(cr, kMullion1 - 1.6, kGlassY0 - 1, 3.2, kGlassY1 - kGlassY0 + 2);
    cairo_rectangle(cr, kMullion2 - 1.6, kGlassY0 - 1, 3.2, kGlassY1 - kGlassY0 + 2);
}

// Chrome: a bright metal whose colour follows a banded studio reflection.
Rgb chromeAt(float x, float y, float phase)
{
    // The bands lie on a slant and repeat about every 101 pixels downwards or 182 across.
    // Brightness swings between 0.45 and 0.80, and phase shifts the bands so that frame and bars
    // do not match.
    float t = (x * 0.5f + y * 0.9f) * 0.011f + phase;
    float band = 0.5f + 0.5f * std::sin(t * 6.2832f);
    float v = 0.45f + 0.35f * band;
    return rgb(v * 0.96f, v * 0.98f, v * 1.02f);
}

// Here 1x means after the reduction: both parts are 256 * s / d by 512 * s / d pixels and line up
// pixel for pixel.
struct CaseOut {
    Image image;  // 1x, premultiplied over black
    Field glass;  // 1x coverage of the glass
};

// The case at k = s / d times its catalogue size: built at s times the catalogue's pixels and
// reduced by d.
CaseOut renderCase(int s, int d)
{
    // d must divide s exactly, or the reduced pictures would not match the sizes computed from
    // scale. With s = 4 and d = 2 the build is 1024 x 2048 and the result 512 x 1024.
    const int scale = s / d;
    auto mask = [s](const std::function<void(cairo_t*)>& draw) { return shapeMask(kW, kH, s, draw); };
    Relief r(kW, kH, s);
    Material varnish{0.45f, 30, 0};
    Material chrome{1.0f, 40, 1};
    Material brass{0.9f, 30, 1};
    // Paints a wooden layer whose surface is base plus the dome profile times amp, in picture
    // pixels; a null dome gives a flat board. Dividing by s samples the grain at the same spot
    // whatever the build size, and shade above 1 lightens the wood.
    auto wood = [&](const Field& m, float base, const Field* dome, float amp, const WoodStyle& ws, float shade = 1) {
        r.paint(
            m, [&](int x, int y) { return base + (dome ? dome->at(x, y) * amp : 0.f); },
            [&](int x, int y) { return woodAt(float(x) / s, float(y) / s, ws) * shade; }, varnish);
    };

    // Main carcase: the full width from the hood down to the base.
    Field carcase = mask([=](cairo_t* cr) {
        // The lowest wooden layer, at height 4. Later parts stand higher and overlap it.
        cairo_rectangle(cr, 0, 62, 256, 372);
        cairo_fill(cr);
    });
    wood(carcase, 4, nullptr, 0, kWalnut);
    // Bevelled inner panel around the window
    Field panel = mask([=](cairo_t* cr) {
        cairo_rectangle(cr, 50, 274, 156, 146);
        cairo_fill(cr);
    });
    // pillow measures its radius in field pixels, hence the factor s: at s = 3 the rise takes 18
    // of them, which is 6 in the picture.
    Field panelDome = pillow(panel, 6 * s);
    wood(panel, 5, &panelDome, 2.5f, kBurl, 0.95f);

    // Hood: the square dial board with a moulded frame
    Field hood = mask([=](cairo_t* cr) {
        cairo_rectangle(cr, 2, 90, 252, 170);
        cairo_fill(cr);
    });
    Field hoodDome = pillow(hood, 8 * s);
    wood(hood, 6, &hoodDome, 3, kWalnut, 1.05f);
    Field hoodEdge = mask([=](cairo_t* cr) {
        cairo_rectangle(cr, 6, 94, 244, 162);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // Engraving follows the paint of the board it cuts, since painting that board afterwards would
    // cover the groove.
    r.engrave(hoodEdge, 1.2f, 0.25f);
    // Gilt spandrels in the corners: a rosette with leaves reaching along the edges
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k chooses left or right and k < 2 the top, so k = 0 is the top left at (22,
        // 110). sx and sy point from the corner towards the middle of the board and steer the
        // leaves inwards.
        double sx = k % 2 ? -1 : 1, sy = k < 2 ? 1 : -1;
        double x = k % 2 ? 232 : 22, y = k < 2 ? 110 : 238;
        Field ros = mask([=](cairo_t* cr) {
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a);
                // Scaling after the rotation flattens each petal across its own length, giving
                // ellipses 4.2 by 2.1 in half-axes, 60 degrees apart.
                cairo_scale(cr, 1, 0.5);
                cairo_arc(cr, 5, 0, 4.2, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_fill(cr);
            }
            for (int j = 0; j < 2; ++j) {
                // Leaf 0 runs along the horizontal edge and leaf 1 along the vertical one, each
                // starting 6 pixels from the rosette's centre. The seeds 700 to 707 differ for all
                // eight.
                LeafSpec l;
                l.x = x + (j == 0 ? sx * 6 : 0);
                l.y = y + (j == 1 ? sy * 6 : 0);
                l.angle = j == 0 ? (sx > 0 ? 0 : 180) : (sy > 0 ? 90 : -90);
                l.length = 26;
                l.width = 10;
                l.lobes = 3;
                l.lobeDepth = 0.45;
                l.bend = 0.12 * (j == 0 ? sy : -sx);
                l.seed = 700 + uint32_t(k * 2 + j);
                leafPath(cr, l);
                cairo_fill(cr);
            }
        });
        Field rd = pillow(ros, 2 * s);
        // px * kS / s converts to the pixels of the catalogue build, so the mottling keeps its
        // place: px = 40 at s = 4 and px = 30 at s = 3 both give 30.
        r.paint(
            ros, [&](int px, int py) { return 9 + 2.5f * rd.at(px, py); },
            [=](int px, int py) { return hex(0xb8923e) * (0.95f + 0.1f * noise2(float(px * kS) / s * 0.1f, float(py * kS) / s * 0.1f, 9)); }, brass);
        Field eye = mask([=](cairo_t* cr) {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        r.engrave(eye, 1.2f, 0.3f);
    }

    // Crown: a moulded cornice, a swan-neck pediment and a turned finial.
    Field cornice = mask([](cairo_t* cr) {
        cairo_rectangle(cr, 0, 70, 256, 22);
        cairo_fill(cr);
    });
    r.paint(
        cornice,
        [=](int, int y) {
            // fy runs from 0 to 22 down the cornice. The slow sine makes one swell and the triple
            // one splits it: 10.25 near the top and bottom sixths, 9 in the middle, so two rolls
            // with a hollow between.
            float fy = float(y) / s - 70;
            return 7 + 3.5f * std::sin(fy / 22 * float(M_PI)) + 1.5f * std::sin(fy / 22 * 3 * float(M_PI));
        },
        [=](int x, int y) { return woodAt(float(x) / s, float(y) / s, kWalnutCross) * 1.05f; }, varnish);
    Field pediment = mask([](cairo_t* cr) {
        cairo_move_to(cr, 6, 72);
        cairo_curve_to(cr, 30, 40, 70, 30, 104, 44);
        cairo_curve_to(cr, 112, 48, 114, 56, 108, 60);
        // This level stretch at y = 60 is the floor of the gap between the two necks, where the
        // finial stands.
        cairo_line_to(cr, 148, 60);
        cairo_curve_to(cr, 142, 56, 144, 48, 152, 44);
        cairo_curve_to(cr, 186, 30, 226, 40, 250, 72);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field pedDome = pillow(pediment, 7 * s);
    wood(pediment, 6, &pedDome, 4, kBurl, 1.05f);
    Field scrolls = mask([](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 104, 52, 7, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 152, 52, 7, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field scD = pillow(scrolls, 4 * s);
    wood(scrolls, 10, &scD, 4, kWalnutCross, 1.1f);
    Field scrollLines = mask([](cairo_t* cr) {
        for (int i = 0; i < 2; ++i) {
            double cx = i ? 152 : 104;
            // Starting a new sub-path stops cairo from joining the two circles with a line, which
            // the stroke would engrave across the gap.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, 52, 3.5, 0, 2 * M_PI);
        }
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    });
    r.engrave(scrollLines, 1.5f, 0.3f);
    Field finial = mask([](cairo_t* cr) {
        // The foot reaches y = 62, 2 pixels below the gap's floor, so no seam shows under it.
        cairo_move_to(cr, 121, 62);
        cairo_curve_to(cr, 116, 54, 118, 44, 124, 40);
        cairo_curve_to(cr, 118, 34, 120, 24, 128, 18);
        cairo_curve_to(cr, 136, 24, 138, 34, 132, 40);
        cairo_curve_to(cr, 138, 44, 140, 54, 135, 62);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field finD = pillow(finial, 5 * s);
    r.paint(
        finial, [&](int x, int y) { return 9 + 5 * finD.at(x, y); }, [](int, int) { return hex(0xb8913e); }, brass);

    // Mid moulding between the hood and the lower case
    Field midMould = mask([](cairo_t* cr) {
        cairo_rectangle(cr, 0, 258, 256, 12);
        cairo_fill(cr);
    });
    r.paint(
        midMould,
        [=](int, int y) {
            // A single roll across 12 pixels: height 7 at both edges and 10 at y = 264.
            float fy = float(y) / s - 258;
            return 7 + 3 * std::sin(fy / 12 * float(M_PI));
        },
        [=](int x, int y) { return woodAt(float(x) / s, float(y) / s, kWalnutCross); }, varnish);

    // Stiles along both sides of the lower case, running through the moulding: plain
    // straight grain (the pendulum rod is cut from the left one).
    Field stiles = mask([](cairo_t* cr) {
        cairo_rectangle(cr, 0, 252, 44, 172);
        cairo_rectangle(cr, 212, 252, 44, 172);
        cairo_fill(cr);
    });
    wood(stiles, 7.5f, nullptr, 0, kWalnut, 1.02f);

    // Base: stepped mouldings and a turned drop
    Field base = mask([](cairo_t* cr) {
        // The top edge overlaps the stiles by 2 pixels, hiding their ends.
        cairo_move_to(cr, 0, 422);
        cairo_line_to(cr, 256, 422);
        cairo_line_to(cr, 256, 440);
        cairo_curve_to(cr, 220, 444, 200, 462, 176, 466);
        cairo_line_to(cr, 80, 466);
        cairo_curve_to(cr, 56, 462, 36, 444, 0, 440);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field baseDome = pillow(base, 6 * s);
    wood(base, 6, &baseDome, 4, kWalnutCross, 1.02f);
    Field baseLine = mask([](cairo_t* cr) {
        cairo_move_to(cr, 0, 434);
        cairo_line_to(cr, 256, 434);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    });
    r.engrave(baseLine, 1.5f, 0.3f);
    Field drop = mask([](cairo_t* cr) {
        cairo_move_to(cr, 112, 464);
        cairo_curve_to(cr, 104, 474, 116, 480, 120, 482);
        cairo_curve_to(cr, 112, 488, 120, 496, 128, 500);
        cairo_curve_to(cr, 136, 496, 144, 488, 136, 482);
        cairo_curve_to(cr, 140, 480, 152, 474, 144, 464);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field dropD = pillow(drop, 6 * s);
    r.paint(
        drop, [&](int x, int y) { return 8 + 5 * dropD.at(x, y); }, [](int, int) { return hex(0xb08a3c); }, brass);

    // The chrome frame of the window, its bars and the glass itself
    Field frame = mask([](cairo_t* cr) {
        // The frame is filled as a solid shape 6 pixels larger than the glass on each side.
        // Painting the glass over it leaves the rim.
        double r0 = 14;
        double x0 = kGlassX0 - 6, x1 = kGlassX1 + 6, y0 = kGlassY0 - 6, y1 = kGlassY1 + 6;
        cairo_move_to(cr, x0, y1);
        cairo_line_to(cr, x0, y0 + r0);
        cairo_arc(cr, x0 + r0, y0 + r0, r0, M_PI, 1.5 * M_PI);
        cairo_line_to(cr, x1 - r0, y0);
        cairo_arc(cr, x1 - r0, y0 + r0, r0, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, x1, y1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field frameD = pillow(frame, 3 * s);
    r.paint(
        frame, [&](int x, int y) { return 8 + 3 * frameD.at(x, y); },
        [=](int x, int y) { return chromeAt(float(x) / s, float(y) / s, 0.1f); }, chrome);
    // glass pane
    Field glassFill = mask([](cairo_t* cr) {
        glassPath(cr);
        cairo_fill(cr);
    });
    // Black, without highlight, and sunk to height 2 while the frame stands at 8 to 11. The light
    // seen on the pane is added after the reduction.
    r.paint(
        glassFill, [](int, int) { return 2.0f; }, [](int, int) { return rgb(0, 0, 0); }, Material{0, 1, 0});
    Field bars = mask([](cairo_t* cr) {
        mullions(cr);
        cairo_fill(cr);
    });
    // The radius is half the bar's width, so the profile peaks along the centre line and the bar
    // looks round.
    Field barsD = pillow(bars, 1.6f * s);
    r.paint(
        bars, [&](int x, int y) { return 9 + 1.5f * barsD.at(x, y); },
        [=](int x, int y) { return chromeAt(float(x) / s, float(y) / s, 0.4f); }, chrome);

    // The handle on the left side: a brass escutcheon and a drop pull
    Field plate = mask([](cairo_t* cr) {
        cairo_move_to(cr, 58, 322);
        cairo_curve_to(cr, 64, 326, 64, 354, 58, 358);
        cairo_curve_to(cr, 52, 354, 52, 326, 58, 322);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field plateD = pillow(plate, 2 * s);
    r.paint(
        plate, [&](int x, int y) { return 8 + 1.5f * plateD.at(x, y); }, [](int, int) { return hex(0xb89040); },
        brass);
    Field pull = mask([](cairo_t* cr) {
        cairo_arc(cr, 58, 334, 2.8, 0, 2 * M_PI);
        // Filling empties the path, so the stroke below outlines just the loop and not the knob as
        // well.
        cairo_fill(cr);
        cairo_move_to(cr, 58, 336);
        cairo_curve_to(cr, 51, 342, 51, 352, 58, 354);
        cairo_curve_to(cr, 65, 352, 65, 342, 58, 336);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    });
    Field pullD = pillow(pull, 1.2f * s);
    r.paint(
        pull, [&](int x, int y) { return 11 + 2 * pullD.at(x, y); }, [](int, int) { return hex(0xc8a050); }, brass);
    Field keyhole = mask([](cairo_t* cr) {
        cairo_arc(cr, 58, 328, 1.0, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    r.engrave(keyhole, 2, 0.8f);

    // Dial surround: a brass octagonal bezel with a walnut moulding outside it
    Field outer = mask([](cairo_t* cr) {
        // The walnut, the brass and the dial are nested octagons of 84, 78 and 73.5, each covering
        // the middle of the one before. What stays visible is a ring 6 wide at the corners, then
        // one of 4.5.
        octagon(cr, geo::kWestDialX, geo::kWestDialY, 84);
        cairo_fill(cr);
    });
    Field outerD = pillow(outer, 5 * s);
    wood(outer, 8, &outerD, 3, kWalnutCross, 1.08f);
    Field bezel = mask([](cairo_t* cr) {
        octagon(cr, geo::kWestDialX, geo::kWestDialY, 78);
        cairo_fill(cr);
    });
    Field bezelD = pillow(bezel, 3 * s);
    r.paint(
        bezel, [&](int x, int y) { return 10 + 3 * bezelD.at(x, y); },
        [=](int x, int y) {
            // The noise is laid out in the catalogue's supersampled pixels at every size.
            float n = 0.06f * noise2(float(x * kS) / s * 0.2f, float(y * kS) / s * 0.02f, 8);
            return hex(0xb8923e) * (1 + n);
        },
        brass);
    Field dial = mask([](cairo_t* cr) {
        octagon(cr, geo::kWestDialX, geo::kWestDialY, 73.5);
        cairo_fill(cr);
    });
    r.paint(
        dial, [=](int, int) { return 10.0f; },
        [=](int x, int y) {
            // The cream darkens with the square of the distance from the centre: halfway out, at
            // 37 pixels, just a quarter of the change has happened, which leaves the middle almost
            // even.
            float fx = float(x) / s - float(geo::kWestDialX), fy = float(y) / s - float(geo::kWestDialY);
            float d = std::sqrt(fx * fx + fy * fy) / 74;
            float n = 0.012f * noise2(float(x * kS) / s * 0.15f, float(y * kS) / s * 0.15f, 44);
            return mix(hex(0xfbf8f0), hex(0xe9e2d2), d * d) * (1 + n);
        },
        Material{0.5f, 60, 0});

    Relief::Lighting L;
    L.ambient = 0.36f;
    L.diffuse = 0.9f;
    L.ao = 0.12f;
    L.aoRadius = 6;
    L.shadow = 0.6f;
    L.shadowReach = 12;
    L.heightTint = 0.02f;
    L.tintRef = 6;
    // Lighting waits until all layers are in, because shadows and occlusion depend on the finished
    // heights. With the neutral tint at 6, a surface at 10 gets 0.02 * 4 = 0.08 of lightening and
    // the carcase at 4 gets 0.04 of darkening.
    Image hi = r.render(L);

    // Printed dial: numerals, minute track and the maker's name
    {
        // The print goes onto a separate canvas after the lighting, so the ink lies flat and takes
        // no shading. It matches the build's resolution and is reduced together with it.
        Canvas c(kW, kH, s);
        cairo_t* cr = c.cr();
        double cx = geo::kWestDialX, cy = geo::kWestDialY;
        cairo_set_source_rgb(cr, 0.06, 0.05, 0.05);
        cairo_set_line_width(cr, 0.8);
        cairo_arc(cr, cx, cy, 68.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.5);
        cairo_arc(cr, cx, cy, 65.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int i = 0; i < 60; ++i) {
            // Angles start at twelve and run clockwise through sin and -cos: i = 15 gives 90
            // degrees, the right-hand side. Each fifth mark starts further in and is thicker.
            double a = i * M_PI / 30;
            double r0 = i % 5 ? 65.5 : 64.5;
            cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
            cairo_line_to(cr, cx + 68.5 * std::sin(a), cy - 68.5 * std::cos(a));
            cairo_set_line_width(cr, i % 5 ? 0.6 : 1.6);
            cairo_stroke(cr);
        }
        setFont(cr, kSerif, 15);
        for (int i = 1; i <= 12; ++i) {
            double a = i * M_PI / 6;
            double rr = i == 12 || i == 6 ? 56.5 : 56;
            // Each numeral is centred by its ink box, so one and two digits sit equally well on
            // the circle. All twelve collect in one path for the fill below.
            textPath(cr, std::to_string(i), cx + rr * std::sin(a), cy - rr * std::cos(a), 0.5, 0.5);
        }
        cairo_fill(cr);
        setFont(cr, kSerifItalic, 7);
        textPath(cr, "Talmori", cx, cy + 25, 0.5, 0.5);
        cairo_fill(cr);
        setFont(cr, kSerif, 3.6);
        textPath(cr, "WESTMINSTER CHIME", cx, cy + 33, 0.5, 0.5);
        cairo_fill(cr);
        hi.overImage(c.image());
    }

    CaseOut out;
    Field glassCover = downsample(glassFill, d);
    Field barCover = downsample(bars, d);
    out.glass = Field(kW * scale, kH * scale);
    // The bars are taken out of the window: glass 1 with bar 0.4 leaves 0.6. Where a bar runs past
    // the glass the difference is negative and is clamped to 0.
    for (size_t i = 0; i < out.glass.v.size(); ++i)
        out.glass.v[i] = clamp01(glassCover.v[i] - barCover.v[i]);
    out.image = downsample(hi, d);
    // Only a faint reflection streak is added over the glass.
    for (int y = 0; y < kH * scale; ++y)
        for (int x = 0; x < kW * scale; ++x) {
            float g = out.glass.at(x, y);
            if (g <= 0)
                continue;
            const float fx = float(x) / scale, fy = float(y) / scale;
            // u grows to the right and downwards, so lines of equal u slant. Swapped smoothstep
            // edges make a falling ramp: the first streak is full from 16 to 28 and gone at 36.
            float u = (fx - kGlassX0) + (fy - kGlassY0) * 0.45f;
            float streak = 0.07f * smoothstep(10, 16, u) * smoothstep(36, 28, u) +
                           0.04f * smoothstep(44, 47, u) * smoothstep(54, 50, u);
            // Over the last 50 rows the streak fades to 40 percent.
            streak *= 1 - smoothstep(kGlassY1 - 50, kGlassY1, fy) * 0.6f;
            // Full coverage replaces the lit pixel with the grey streak, and partial coverage at
            // the edges blends the two. Alpha is left alone.
            float* q = out.image.at(x, y);
            for (int c = 0; c < 3; ++c)
                q[c] = q[c] * (1 - g) + streak * g;
        }
    return out;
}

Image renderBobReflection(int k)
{
    // A dark, blurred, warm picture of the room as a polished brass bob reflects it.
    const int W = 56 * k, H = 57 * k;
    Image im(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Positions run from 0 to 1 at pixel centres, so each k samples the same picture more
            // finely.
            float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
            float base = 0.22f + 0.16f * (1 - v);
            // Larger factors make a narrower spot. Both glints are taller than wide, the second
            // more so, with 90 across against 18 down.
            float hl = std::exp(-((u - 0.22f) * (u - 0.22f) * 60 + (v - 0.3f) * (v - 0.3f) * 30));
            float win = std::exp(-((u - 0.7f) * (u - 0.7f) * 90 + (v - 0.25f) * (v - 0.25f) * 18)) * 0.6f;
            float floor = smoothstep(0.65f, 0.95f, v) * 0.12f;
            float n = 0.05f * fbm(u * 5, v * 5, 3, 131);
            // At the main glint the sum is about 0.33 + 0.75 = 1.08, which the tint brings down to
            // 0.93 in red, so the highlight does not clip.
            float k = base + 0.75f * hl + 0.35f * win - floor + n;
            Rgb c = rgb(0.86f, 0.62f, 0.30f) * k;
            float* q = im.at(x, y);
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            q[3] = 1;
        }
    return blur(im, 1.2f * k);
}

// Returns the hand at 64k x 16k pixels, pointing right, over its own soft shadow on a transparent
// ground.
Image renderSteelHand(int k)
{
    const int S = 8, W = 64, H = 16;
    auto outline = [](cairo_t* cr) {
        const double cy = 8;
        // square eye
        cairo_rectangle(cr, 2.5, cy - 4.5, 9, 9);
        // tail
        cairo_move_to(cr, 0.5, cy - 1.2);
        cairo_line_to(cr, 3, cy - 1.2);
        cairo_line_to(cr, 3, cy + 1.2);
        cairo_line_to(cr, 0.5, cy + 1.2);
        cairo_close_path(cr);
        // blade with a lozenge near the tip
        cairo_move_to(cr, 11, cy - 2.2);
        cairo_curve_to(cr, 24, cy - 1.8, 36, cy - 1.4, 44, cy - 1.2);
        cairo_curve_to(cr, 48, cy - 4.6, 53, cy - 4.4, 55, cy - 1.0);
        cairo_curve_to(cr, 58, cy - 0.6, 61, cy - 0.3, 63.5, cy);
        cairo_curve_to(cr, 61, cy + 0.3, 58, cy + 0.6, 55, cy + 1.0);
        cairo_curve_to(cr, 53, cy + 4.4, 48, cy + 4.6, 44, cy + 1.2);
        cairo_curve_to(cr, 36, cy + 1.4, 24, cy + 1.8, 11, cy + 2.2);
        cairo_close_path(cr);
        // Eye, tail and blade overlap by half a pixel and all run the same way round, so the
        // winding rule fills the joints too.
        cairo_fill(cr);
        // CLEAR erases coverage, cutting the square hole in the eye and the opening in the
        // lozenge. Because they are missing from the mask, the shadow has them as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 5.4, cy - 1.6, 3.2, 3.2);
        cairo_move_to(cr, 46.5, cy);
        cairo_curve_to(cr, 48.5, cy - 2.5, 51, cy - 2.4, 52.4, cy - 0.4);
        cairo_line_to(cr, 52.4, cy + 0.4);
        cairo_curve_to(cr, 51, cy + 2.4, 48.5, cy + 2.5, 46.5, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The operator is put back so that later drawing on this context paints again.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    };
    Relief r(W, H, S * k);
    Field m = shapeMask(W, H, S * k, outline);
    Field dome = pillow(m, 1.4f * S * k);
    r.paint(
        m, [&](int x, int y) { return 1 + 1.5f * dome.at(x, y); },
        [=](int x, int) { return mix(hex(0x6a7078), hex(0x4a5058), float(x) / (W * S * k)); }, Material{0.9f, 28, 1});
    Relief::Lighting L;
    L.ambient = 0.5f;
    L.diffuse = 0.7f;
    // The relief's own shadow and occlusion are off; the shadow is made from the mask below, where
    // it can fall outside the hand.
    L.shadow = 0;
    L.ao = 0;
    Image hand = downsample(r.render(L), S);
    // Each shadow pixel reads the mask k to the left and 1.4k above, which moves the shadow right
    // and down, away from the light. Colour stays zero, so the pixel is black at up to 0.45 alpha.
    Field sh = downsample(m, S);
    Image out(W * k, H * k);
    for (int y = 0; y < H * k; ++y)
        for (int x = 0; x < W * k; ++x)
            out.at(x, y)[3] = sh.sample(float(x) + 0.5f - 1.0f * k, float(y) + 0.5f - 1.4f * k) * 0.45f;
    out = blur(out, 0.7f * k);
    // The hand goes on after the blur, so that just the shadow is softened.
    out.overImage(hand);
    return out;
}

}  // namespace

void MakeWestminster(Catalogue& cat)
{
    CaseOut c = renderCase(kS, kS);
    // Passing false for keepBlack leaves uncovered pixels to the quantiser like any others. The
    // mask comes from the same build as the case, and the hand is stored as RGBA because its
    // shadow needs partial alpha.
    cat.png[134] = paletteFrom(c.image, 0.6f, false);
    cat.png[133] = greyFrom(c.glass);
    cat.png[131] = paletteFrom(renderBobReflection(1), 0.3f, false);
    cat.png[132] = rgbaFrom(renderSteelHand(1));
    // The larger sizes share one build at 4 times the catalogue's pixels, lighter than the
    // catalogue's supersampling would be at 4x.
    for (int k : kLargerSizes) {
        // k must divide kLargeBuild, as the quotient is the reduction factor. The bob and the hand
        // are drawn afresh for each k.
        CaseOut large = renderCase(kLargeBuild, kLargeBuild / k);
        cat.png[LargerId(134, k)] = paletteFrom(large.image, 0.6f, false);
        cat.png[LargerId(133, k)] = greyFrom(large.glass);
        cat.png[LargerId(131, k)] = paletteFrom(renderBobReflection(k), 0.3f, false);
        cat.png[LargerId(132, k)] = rgbaFrom(renderSteelHand(k));
    }
}

}  // namespace art
