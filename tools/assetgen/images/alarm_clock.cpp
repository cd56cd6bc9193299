// The character alarm clock: the chrome twin-bell clock with our mouse printed on the dial
// (147), the mouse's head (144) and its two arms (145, 146).
#include "images/pictures.h"
#include "images/pixel_convert.h"
#include "images/relief.h"

#include <algorithm>

namespace art {

namespace {

// Draws the alarm clock's pictures and files them in the catalogue under fixed numbers.
// MakeAlarmClock calls renderClock, renderHead and renderArm at base size and again for each entry
// of kLargerSizes. The clock is painted part by part into a Relief, from the bell posts to the
// dial, then lit in one step; the printing, the bezel's shadow, the glass highlight and the
// lettering are laid over the lit picture, so that order matters. Head and arms skip the relief
// and use cairo gradients alone. Shapes are written in catalogue pixels, drawn several times
// larger and reduced at the end.
constexpr int kS = 2;
constexpr int kW = 512;
// The case, dial, hammer and feet are centred on these shared constants, but the bells, the
// mouse's body and several heights, such as the feet's 428, are plain pixel numbers. Moving the
// pivot means moving those by hand as well.
constexpr double kPx = geo::kAlarmPivotX, kPy = geo::kAlarmPivotY;

Rgb chromeAt(float x, float y, float nx, float ny)
{
    // a studio reflection: bright sky above, dark floor below, a soft horizon
    float t = (y * 0.004f + ny * 0.9f - nx * 0.25f);
    // The sine term alone runs from 0.15 to 0.95. The noise can push it a little further, so the
    // clamp below keeps the darkest bands at 0.12 instead of black and stops highlights at 1.
    float v = 0.55f + 0.4f * std::sin(t * 5.5f + 1.2f) + 0.05f * noise2(x * 0.05f, y * 0.05f, 5);
    v = std::clamp(v, 0.12f, 1.0f);
    return rgb(v * 0.95f, v * 0.97f, v);
}

const Rgb kRed = hex(0xc0141a);
const Rgb kInk = hex(0x101010);

struct Bell {
    double x, y, r, tilt;  // centre of the dome's rim, radius, tilt in degrees (outwards)
};
const Bell kBells[2] = {{150, 118, 66, -32}, {348, 118, 66, 32}};

void bellPath(cairo_t* cr, const Bell& b)
{
    // Builds the outline in the bell's own frame, with the origin at the rim's centre, and leaves
    // it for the caller to fill. Cairo transforms points as they are added, so the path survives
    // the restore. The dome's control points lie 62.7 up for a radius of 66, but a cubic reaches
    // three quarters of that: the crown is at 0.25 * 8 - 0.75 * 62.7, about 45 above the centre.
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    cairo_rotate(cr, b.tilt * M_PI / 180);
    // a dome: half ellipse over a flared rim
    cairo_move_to(cr, -b.r, 8);
    cairo_curve_to(cr, -b.r, -b.r * 0.95, b.r, -b.r * 0.95, b.r, 8);
    cairo_curve_to(cr, b.r * 0.8, 14, -b.r * 0.8, 14, -b.r, 8);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void feetPath(cairo_t* cr, int side)
{
    double s = side == 0 ? -1 : 1;
    cairo_save(cr);
    cairo_translate(cr, kPx + s * 108, 428);
    // A scale of -1 in x mirrors the whole foot, so the curves below are written once, for the
    // right side. The path is left unfilled for the caller.
    cairo_scale(cr, s, 1);
    // a curved leg ending in a ball foot
    cairo_move_to(cr, -14, -16);
    cairo_curve_to(cr, -6, 8, 6, 22, 18, 34);
    cairo_line_to(cr, 28, 26);
    cairo_curve_to(cr, 18, 12, 10, -2, 10, -20);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 26, 40, 17, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The mouse's body, printed on the dial.
void drawBody(cairo_t* cr)
{
    // Expects a finished path and uses it up: the fill keeps it and the stroke then clears it, so
    // the next shape starts fresh. The stroke straddles the edge and covers half its width of the
    // fill. Callers restore their transforms first, so that the line width is measured in plain
    // dial pixels.
    auto outlineFill = [&](Rgb c, double lw) {
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    };
    // tail
    cairo_move_to(cr, 276, 338);
    cairo_curve_to(cr, 320, 350, 330, 310, 312, 300);
    cairo_curve_to(cr, 300, 294, 296, 314, 318, 318);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // legs
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 250 + s * 12, 340);
        cairo_curve_to(cr, 250 + s * 14, 360, 250 + s * 20, 372, 250 + s * 24, 384);
        // Colour and round caps are still those set for the tail. Drawing the legs before it, or
        // changing the tail's pen, would change the legs too.
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
    }
    // boots
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, 250 + s * 30, 392);
        // Mirrors the left boot so that both toes point outwards. The right boot runs from x 268
        // to 304 around 280, the left one from 232 to 196 around 220.
        cairo_scale(cr, s, 1);
        cairo_move_to(cr, -12, 2);
        cairo_curve_to(cr, -14, -10, -2, -12, 4, -8);
        cairo_curve_to(cr, 14, -8, 24, -4, 24, 4);
        cairo_curve_to(cr, 24, 10, -10, 10, -12, 2);
        cairo_close_path(cr);
        cairo_restore(cr);
        outlineFill(hex(0x7a4522), 1.6);
        cairo_save(cr);
        cairo_translate(cr, 250 + s * 30, 392);
        cairo_scale(cr, s, 1);
        cairo_move_to(cr, 8, -6);
        cairo_curve_to(cr, 14, -5, 18, -3, 20, 0);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.9, 0.75, 0.7);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // torso: black, round
    cairo_save(cr);
    cairo_translate(cr, 250, 300);
    // A unit circle stretched to half axes of 27 and 36. The restore has to come before the
    // outline is stroked, or the pen would be stretched along with the circle.
    cairo_scale(cr, 27, 36);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    outlineFill(kInk, 1);
    // dungarees: teal, with a bib and straps
    cairo_move_to(cr, 224, 312);
    cairo_curve_to(cr, 222, 334, 230, 350, 238, 352);
    cairo_line_to(cr, 244, 346);
    cairo_line_to(cr, 256, 346);
    cairo_line_to(cr, 262, 352);
    cairo_curve_to(cr, 270, 350, 278, 334, 276, 312);
    cairo_line_to(cr, 264, 312);
    cairo_line_to(cr, 264, 290);
    cairo_line_to(cr, 236, 290);
    cairo_line_to(cr, 236, 312);
    cairo_close_path(cr);
    outlineFill(hex(0x1f7f86), 1.5);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 250 + s * 12, 291);
        cairo_line_to(cr, 250 + s * 17, 270);
        cairo_set_source_rgb(cr, 0.12, 0.5, 0.53);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
    // pocket with a stitched edge
    cairo_rectangle(cr, 243, 298, 14, 10);
    cairo_set_source_rgba(cr, 0.9, 0.95, 0.95, 0.8);
    cairo_set_line_width(cr, 0.8);
    double dash[] = {1.6, 1.2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context after a stroke. Without this reset the outlines of the
    // bow tie below would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    // bow tie at the neck
    cairo_move_to(cr, 250, 266);
    cairo_line_to(cr, 236, 259);
    cairo_line_to(cr, 236, 273);
    cairo_close_path(cr);
    cairo_move_to(cr, 250, 266);
    cairo_line_to(cr, 264, 259);
    cairo_line_to(cr, 264, 273);
    cairo_close_path(cr);
    outlineFill(hex(0xd83a2a), 1.2);
    cairo_arc(cr, 250, 266, 3.2, 0, 2 * M_PI);
    outlineFill(hex(0xb02a1e), 1.0);
}

// The clock at s / d times its catalogue size: built at s times the catalogue's pixels and
// reduced by d.
Image renderClock(int s, int d)
{
    auto mask = [s](const std::function<void(cairo_t*)>& draw) { return shapeMask(kW, kW, s, draw); };
    // From here on the callbacks receive supersampled pixels and divide by s to get back to
    // catalogue pixels. Lengths handed to pillow and blur carry the factor s, while heights such
    // as 4 or 26 do not. Keep to this split when adding a part, or it will change its look between
    // sizes.
    Relief r(kW, kW, s);
    Material chrome{1.0f, 36, 1};
    Material enamel{0.75f, 44, 0};

    // Bell posts and the hammer bracket
    Field posts = mask([](cairo_t* cr) {
        for (const Bell& b : kBells) {
            cairo_move_to(cr, kPx, 150);
            cairo_line_to(cr, b.x, b.y + 4);
        }
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, kPx, 118);
        cairo_line_to(cr, kPx, 100);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    Field postsD = pillow(posts, 2.5f * s);
    r.paint(
        posts, [&](int x, int y) { return 4 + 3 * postsD.at(x, y); },
        [=](int x, int y) { return chromeAt(float(x) / s, float(y) / s, 0, -0.3f); }, chrome);

    // Bells: red enamel domes with a chrome stud on top
    for (const Bell& b : kBells) {
        Field bell = mask([&](cairo_t* cr) {
            bellPath(cr, b);
            cairo_fill(cr);
        });
        Field bd = pillow(bell, 40 * s);
        r.paint(
            bell, [&](int x, int y) { return 6 + 22 * bd.at(x, y); },
            [&](int, int y) {
                float fy = float(y) / s;
                // Brightens the enamel upwards: the factor is 0.95 at the height of the rim's
                // centre, y 118, and 1.05 one radius higher, at y 52.
                float v = 0.95f + 0.1f * (float(b.y) - fy) / float(b.r);
                return kRed * v;
            },
            enamel);
        Field rim = mask([&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, b.x, b.y);
            cairo_rotate(cr, b.tilt * M_PI / 180);
            cairo_move_to(cr, -b.r, 8);
            // The same lower curve as in bellPath, run the other way, in the same rotated frame.
            // The two have to change together or the dark rim leaves the dome's edge.
            cairo_curve_to(cr, -b.r * 0.8, 14, b.r * 0.8, 14, b.r, 8);
            cairo_restore(cr);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
        r.paint(
            rim, [](int, int) { return 8.0f; }, [](int, int) { return hex(0x8a0c10); }, enamel);
        Field stud = mask([&](cairo_t* cr) {
            double a = b.tilt * M_PI / 180;
            // Places the stud 0.72 of a radius along the bell's tilted axis, close to the crown of
            // the curve in bellPath. For the left bell that is 47.5 pixels at -32 degrees, which
            // puts it at about (124.8, 77.7).
            cairo_arc(cr, b.x + std::sin(a) * b.r * 0.72, b.y - std::cos(a) * b.r * 0.72, 7, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        Field sd = pillow(stud, 6 * s);
        r.paint(
            stud, [&](int x, int y) { return 26 + 5 * sd.at(x, y); },
            [=](int x, int y) { return chromeAt(float(x) / s, float(y) / s, 0, -0.5f); }, chrome);
    }
    // Hammer between the bells
    Field hammer = mask([](cairo_t* cr) {
        cairo_move_to(cr, kPx, 150);
        cairo_line_to(cr, kPx, 96);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_save(cr);
        // The handle's stroke has used up its path, so the head is a second shape added to the
        // same mask. It spans y 79 to 97 and so overlaps the handle's end at 96, leaving no gap.
        cairo_translate(cr, kPx, 88);
        cairo_scale(cr, 15, 9);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    Field hd = pillow(hammer, 5 * s);
    r.paint(
        hammer, [&](int x, int y) { return 14 + 5 * hd.at(x, y); },
        [=](int x, int y) { return chromeAt(float(x) / s, float(y) / s, 0, -0.2f); }, chrome);

    // Feet
    for (int side = 0; side < 2; ++side) {
        Field foot = mask([side](cairo_t* cr) {
            feetPath(cr, side);
            cairo_fill(cr);
        });
        Field fd = pillow(foot, 12 * s);
        r.paint(
            foot, [&](int x, int y) { return 4 + 12 * fd.at(x, y); }, [](int, int) { return kRed * 0.95f; }, enamel);
    }

    // Case: a chrome drum seen from the front, its rim and the bezel
    Field drum = mask([](cairo_t* cr) {
        cairo_arc(cr, kPx, kPy, 178, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field drumD = pillow(drum, 22 * s);
    r.paint(
        drum, [&](int x, int y) { return 10 + 14 * drumD.at(x, y); },
        [&](int x, int y) {
            // Turns the offset from the centre into a unit vector pointing outwards, which
            // chromeAt takes as the surface direction. The small addend keeps the centre pixel
            // from dividing zero by zero.
            float fx = float(x) / s - float(kPx), fy = float(y) / s - float(kPy);
            float d = std::sqrt(fx * fx + fy * fy) + 1e-3f;
            return chromeAt(float(x) / s, float(y) / s, fx / d, fy / d);
        },
        chrome);
    Field bezel = mask([](cairo_t* cr) {
        cairo_arc(cr, kPx, kPy, 166, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field bezD = pillow(bezel, 12 * s);
    r.paint(
        bezel, [&](int x, int y) { return 22 + 8 * bezD.at(x, y); },
        [&](int x, int y) {
            float fx = float(x) / s - float(kPx), fy = float(y) / s - float(kPy);
            float d = std::sqrt(fx * fx + fy * fy) + 1e-3f;
            // The direction is reversed and the pattern shifted by 30 pixels compared with the
            // drum. Bright and dark bands then fall in different places on the two rings, which
            // keeps the edge at radius 166 visible between them.
            return chromeAt(float(x) / s + 30, float(y) / s, -fx / d, -fy / d);
        },
        chrome);
    Field dial = mask([](cairo_t* cr) {
        cairo_arc(cr, kPx, kPy, 154, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    r.paint(
        dial, [](int, int) { return 24.0f; },
        [=](int x, int y) {
            float fx = float(x) / s - float(kPx), fy = float(y) / s - float(kPy);
            float d = std::sqrt(fx * fx + fy * fy) / 154;
            // Here d runs from 0 at the centre to 1 at the dial's edge. Squaring holds the middle
            // pale: halfway out the darker cream has a weight of 0.225, at the edge 0.9.
            return mix(hex(0xfdfbf4), hex(0xebe6d8), d * d * 0.9f) * (1 + 0.01f * noise2(fx * 0.3f, fy * 0.3f, 3));
        },
        Material{0.35f, 50, 0});

    Relief::Lighting L;
    L.ambient = 0.45f;
    L.diffuse = 0.75f;
    L.ao = 0.06f;
    L.aoRadius = 8;
    L.shadow = 0.55f;
    L.shadowReach = 16;
    // Lighting ends here. Everything below works on finished pixels and has no height, so a part
    // that should cast or catch relief shadows must be painted before this call.
    Image hi = r.render(L);

    // Printing on the dial: minute track, numerals, the mouse's body; the maker's name below.
    Canvas c(kW, kW, s);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    for (int i = 0; i < 60; ++i) {
        double a = i * M_PI / 30;
        // Angle 0 is at the top and grows clockwise, hence sine for x and minus cosine for y.
        // Marks at multiples of five start at 142 and are 8 long and 3 wide; the others start at
        // 146 and are 4 long and 1.2 wide.
        double r0 = i % 5 ? 146 : 142, r1 = 150;
        cairo_move_to(cr, kPx + r0 * std::sin(a), kPy - r0 * std::cos(a));
        cairo_line_to(cr, kPx + r1 * std::sin(a), kPy - r1 * std::cos(a));
        cairo_set_line_width(cr, i % 5 ? 1.2 : 3);
        cairo_stroke(cr);
    }
    setFont(cr, kSchoolBold, 29);
    for (int i = 1; i <= 12; ++i) {
        double a = i * M_PI / 6;
        textPath(cr, std::to_string(i), kPx + 123 * std::sin(a), kPy - 123 * std::cos(a), 0.5, 0.5);
    }
    // Fills the twelve numerals collected by the loop in one go, still in the ink colour set
    // above. It must happen before drawBody, whose first stroke would otherwise outline the
    // numerals as well.
    cairo_fill(cr);
    drawBody(cr);
    // shadow of the bezel on the dial
    Image print = c.image();
    hi.overImage(print);
    Field ring = mask([](cairo_t* cr2) {
        // This disc stands for the lit part of the dial. Shifting it right and down by (4, 5)
        // leaves a crescent uncovered at the upper left, and the blur softens that crescent's
        // edge.
        cairo_arc(cr2, kPx + 4, kPy + 5, 153, 0, 2 * M_PI);
        cairo_fill(cr2);
    });
    Field dialM = dial;
    ring = blur(ring, 3.5f * s);
    for (int y = 0; y < hi.h; ++y)
        for (int x = 0; x < hi.w; ++x) {
            float m = dialM.at(x, y);
            if (m <= 0)
                continue;
            // Blends by the dial's coverage m. A fully covered pixel outside the lit disc is
            // scaled by 0.55, one inside it by 1, and an edge pixel with m 0.5 in shadow by 0.775.
            // The numerals and the mouse are already in the picture, so they darken with the dial.
            // Alpha is left alone.
            float k = 1 - m * (1 - (0.55f + 0.45f * ring.at(x, y)));
            float* q = hi.at(x, y);
            q[0] *= k;
            q[1] *= k;
            q[2] *= k;
        }
    // the domed crystal over the dial catches the light along its upper left
    {
        Canvas g(kW, kW, s);
        cairo_t* gc = g.cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(kPx - 40, kPy - 50, 60, kPx, kPy, 154);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.82, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.97, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        // Outlines a crescent from just below the left to just past the top. The second arc runs
        // backwards on a smaller, shifted circle, so the outline closes without crossing itself.
        // Within it the gradient shows a thin band that peaks at 0.97 of its range.
        cairo_arc(gc, kPx, kPy, 153, M_PI * 0.95, M_PI * 1.55);
        cairo_arc_negative(gc, kPx - 6, kPy - 6, 120, M_PI * 1.55, M_PI * 0.95);
        cairo_close_path(gc);
        cairo_set_source(gc, p);
        cairo_fill(gc);
        cairo_pattern_destroy(p);
        hi.overImage(g.image());
    }
    // maker's name under the clock
    Canvas t(kW, kW, s);
    setFont(t.cr(), kSerifItalic, 15);
    textPath(t.cr(), "Talmori", kPx, 486, 0.5, 0.5);
    cairo_set_source_rgb(t.cr(), 0.72, 0.72, 0.74);
    cairo_fill(t.cr());
    hi.overImage(t.image());
    return downsample(hi, d);
}

// Cartoon shading for printed, glossy parts: a soft gradient, darker away from the light.
Image renderHead(int k)
{
    const int S = 4, W = 128, H = 128;
    // The canvas is enlarged by S and by the size factor k, and the final reduction by S takes out
    // just the first. The result is k times 128 by 128.
    Canvas c(W, H, S * k);
    cairo_t* cr = c.cr();
    const double fx = 64, fy = 83, fr = 32;
    auto ear = [&](double x, double y, double r) {
        cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.32, 0.32, 0.34);
        cairo_pattern_add_color_stop_rgb(g, 0.35, 0.1, 0.1, 0.11);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.02, 0.02);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    // Drawn before the face, which hides their inner edges: ear and face centres lie about 45.7
    // apart while their radii add up to 49.5.
    ear(29.5, 53, 17.5);
    ear(98.5, 53, 17.5);
    // face: white with a soft shade to the lower right and a thin dark outline
    cairo_arc(cr, fx, fy, fr + 1.2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(fx - 10, fy - 12, 4, fx, fy, fr);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.97, 0.96, 0.94);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.80, 0.78);
    cairo_arc(cr, fx, fy, fr, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // cheeks
    for (int s = -1; s <= 1; s += 2) {
        cairo_pattern_t* ck = cairo_pattern_create_radial(fx + s * 19, fy + 10, 0, fx + s * 19, fy + 10, 7);
        cairo_pattern_add_color_stop_rgba(ck, 0, 0.98, 0.55, 0.55, 0.55);
        cairo_pattern_add_color_stop_rgba(ck, 1, 0.98, 0.55, 0.55, 0);
        cairo_set_source(cr, ck);
        cairo_arc(cr, fx + s * 19, fy + 10, 7, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(ck);
    }
    // eyes
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, fx + s * 10, fy - 8);
        cairo_scale(cr, 4.6, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.04, 0.04, 0.05);
        cairo_fill(cr);
        // The offset of -1.4 is not multiplied by s, so both glints sit on the left of their pupil
        // and agree with a light from the upper left.
        cairo_arc(cr, fx + s * 10 - 1.4, fy - 11, 1.7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // brows
        cairo_move_to(cr, fx + s * 5, fy - 20);
        cairo_curve_to(cr, fx + s * 8, fy - 23, fx + s * 13, fy - 23, fx + s * 15, fy - 20);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // smile with a little mouth
    cairo_move_to(cr, fx - 15, fy + 7);
    cairo_curve_to(cr, fx - 9, fy + 19, fx + 9, fy + 19, fx + 15, fy + 7);
    cairo_curve_to(cr, fx + 8, fy + 13, fx - 8, fy + 13, fx - 15, fy + 7);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.35, 0.05, 0.07);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.05);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_arc(cr, fx, fy + 13.5, 3.2, 0, M_PI);
    cairo_set_source_rgb(cr, 0.92, 0.4, 0.45);
    cairo_fill(cr);
    // nose: a glossy pink-black button with whiskers
    cairo_save(cr);
    cairo_translate(cr, fx, fy + 2);
    cairo_scale(cr, 5.5, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.07);
    cairo_fill(cr);
    cairo_arc(cr, fx - 1.8, fy + 0.6, 1.2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 0.8);
    cairo_set_line_width(cr, 0.7);
    for (int s = -1; s <= 1; s += 2)
        for (int k = -1; k <= 1; ++k) {
            // This k is the whisker's row and hides the size factor of the same name. Rows start
            // 2.2 apart and end 4.5 apart, so the whiskers fan out.
            cairo_move_to(cr, fx + s * 9, fy + 3 + k * 2.2);
            cairo_line_to(cr, fx + s * 22, fy + 1 + k * 4.5);
        }
    cairo_stroke(cr);
    return downsample(c.image(), S);
}

// A black arm from its ring to a white glove pointing right.
Image renderArm(int k, int W, int H, double rx, double ry, double gloveEnd)
{
    const int S = 4;
    Canvas c(W, H, S * k);
    cairo_t* cr = c.cr();
    // The fingertip reaches 30.5 + 2.6 = 33.1 glove units to the right of the wrist. Working back
    // from gloveEnd at scale 1.4 puts the wrist at 71.66 for an end of 118. The 1.4 repeats gs
    // below, so change both together.
    double wristX = gloveEnd - 33.1 * 1.4;
    // drop shadow first
    auto armShape = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_arc(cr, rx + dx, ry + dy, 8.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, rx + dx, ry + dy);
        cairo_curve_to(cr, rx + (wristX - rx) * 0.4 + dx, ry - 2 + dy, rx + (wristX - rx) * 0.7 + dx, ry + 2 + dy,
                       wristX + dx, ry + dy);
        cairo_set_line_width(cr, 7.5);
        cairo_stroke(cr);
    };
    const double gs = 1.4;  // glove scale
    // Unlike armShape, which fills and strokes at once with the current source, this just leaves a
    // path, so the caller can fill it and then stroke it.
    auto glove = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, wristX + dx, ry + dy);
        cairo_scale(cr, gs, gs);
        // cuff
        cairo_move_to(cr, -2, -6);
        cairo_curve_to(cr, 2, -8, 6, -8, 8, -7);
        cairo_line_to(cr, 8, 7);
        cairo_curve_to(cr, 6, 8, 2, 8, -2, 6);
        cairo_close_path(cr);
        // palm and fist, the index finger pointing
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 7, -6.5);
        cairo_curve_to(cr, 14, -9, 20, -7, 22, -3);
        cairo_line_to(cr, 30.5, -2.8);
        cairo_arc(cr, 30.5, -0.2, 2.6, -M_PI / 2, M_PI / 2);
        cairo_line_to(cr, 22, 2.4);
        cairo_curve_to(cr, 23, 6, 20, 10, 14, 10);
        cairo_curve_to(cr, 10, 10, 7, 8, 7, 6.5);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    // The ring, arm and glove overlap. Drawing them opaque in a group and painting that once at
    // 0.3 gives an even shadow; drawn singly at 0.3, places covered twice would reach 0.51.
    cairo_push_group(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    armShape(1.5, 2.5);
    glove(1.5, 2.5);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.3);
    Image shadow = c.image();
    Canvas c2(W, H, S * k);
    // Both lambdas hold cr by reference, so this assignment is what sends their next calls to the
    // second canvas.
    cr = c2.cr();
    // arm: glossy black
    cairo_pattern_t* g = cairo_pattern_create_linear(0, ry - 4, 0, ry + 4);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.32, 0.32, 0.34);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.08, 0.08, 0.09);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.02, 0.02);
    cairo_set_source(cr, g);
    armShape(0, 0);
    cairo_pattern_destroy(g);
    // ring: a chrome-rimmed eye
    cairo_arc(cr, rx, ry, 8.5, 0, 2 * M_PI);
    cairo_pattern_t* rg = cairo_pattern_create_radial(rx - 3, ry - 3, 1, rx, ry, 8.5);
    cairo_pattern_add_color_stop_rgb(rg, 0, 0.35, 0.35, 0.37);
    cairo_pattern_add_color_stop_rgb(rg, 1, 0.03, 0.03, 0.03);
    cairo_set_source(cr, rg);
    cairo_fill(cr);
    cairo_pattern_destroy(rg);
    cairo_arc(cr, rx, ry, 3.0, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
    cairo_fill(cr);
    // glove
    glove(0, 0);
    cairo_pattern_t* gg = cairo_pattern_create_linear(0, ry - 12, 0, ry + 14);
    cairo_pattern_add_color_stop_rgb(gg, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(gg, 0.6, 0.95, 0.95, 0.93);
    cairo_pattern_add_color_stop_rgb(gg, 1, 0.74, 0.74, 0.72);
    cairo_set_source(cr, gg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gg);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // curled fingers and stitching
    cairo_save(cr);
    cairo_translate(cr, wristX, ry);
    cairo_scale(cr, gs, gs);
    // Still inside the glove's scale, so these widths grow by 1.4: 0.7 draws as about 1 pixel,
    // close to the unscaled 0.9 of the outline.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 0.7);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 12 + k * 3.2, 2.5);
        cairo_curve_to(cr, 13 + k * 3.2, 6, 14 + k * 3.2, 8, 13 + k * 3.2, 9.5);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.7);
    cairo_set_line_width(cr, 0.5);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, 10, -2 + k * 2.2);
        cairo_line_to(cr, 17, -2.5 + k * 2.2);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 8, -7);
    cairo_line_to(cr, 8, 7);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    Image arm = c2.image();
    shadow.overImage(arm);
    return downsample(shadow, S);
}

}  // namespace

void MakeAlarmClock(Catalogue& cat)
{
    cat.png[147] = paletteFrom(renderClock(kS, kS), 0.6f);
    cat.png[144] = rgbaFrom(renderHead(1));
    cat.png[145] = rgbaFrom(renderArm(1, 128, 64, 24, 24, 118));
    cat.png[146] = rgbaFrom(renderArm(1, 256, 64, 80, 31, 203));
    for (int k : kLargerSizes) {
        // The division is between integers, so k has to divide kLargeBuild evenly for the clock to
        // match the head and arms, which are drawn at exactly k times.
        cat.png[LargerId(147, k)] = paletteFrom(renderClock(kLargeBuild, kLargeBuild / k), 0.6f);
        cat.png[LargerId(144, k)] = rgbaFrom(renderHead(k));
        cat.png[LargerId(145, k)] = rgbaFrom(renderArm(k, 128, 64, 24, 24, 118));
        cat.png[LargerId(146, k)] = rgbaFrom(renderArm(k, 256, 64, 80, 31, 203));
    }
}

}  // namespace art
