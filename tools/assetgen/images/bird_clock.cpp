// The bird clock: the carved case (100) and its mask (107), the bird at its open door (101),
// the leaf pendulum (102), the ivory hands (103, 104) and the golden cap (105).
#include "images/pictures.h"
#include "images/pixel_convert.h"
#include "images/relief.h"

#include <algorithm>

namespace art {

namespace {

// Draws the bird clock's pictures, from the carved case down to the golden cap, and files them in
// the catalogue. renderCase paints the case layer by layer through a Scene, lights it once, adds
// the flat dial, tidies the silhouette and returns a picture and its coverage for each reduction
// asked for. MakeBirdClock runs it with the door closed for the case and its mask, and with the
// door open so that birdAtDoor can cut out the doorway. The pendulum and hands have small reliefs
// of their own. Leaf shapes come from seeds, so every run places them alike.
constexpr int kS = 2;  // supersampling of the case
constexpr int kW = 512;
constexpr double kCx = 259;  // the case's axis

const WoodStyle kCarving{hex(0x2a160a), hex(0x7a4a24), 90, 7, 1.4f, 0.3f, 0.15f, 0.58f, 101};
const WoodStyle kBoard{hex(0x26130a), hex(0x6a3c1c), 90, 11, 1.0f, 0.32f, 0.2f, 0.58f, 202};
const WoodStyle kRoof{hex(0x22110a), hex(0x603517), 0, 8, 1.0f, 0.4f, 0.2f, 0.58f, 303};

// The case built at s times its catalogue's pixels.
struct Scene {
    // Must stay the first member: the relief below is built from it, and Scene{s} fills it by
    // position.
    int s;
    Relief r{kW, kW, s};
    Material wood{0.32f, 22, 0};
    Material metal{0.9f, 30, 1};

    Field mask(const std::function<void(cairo_t*)>& draw) const { return shapeMask(kW, kW, s, draw); }

    void layer(const Field& m, float base, const Field* dome, float amp, const WoodStyle& ws, float shade = 1)
    {
        // A null dome gives a flat layer at the base height, and amp is then ignored. The grain is
        // looked up in catalogue pixels, so it keeps its place on the case whatever s is.
        r.paint(
            m, [&](int x, int y) { return base + (dome ? dome->at(x, y) * amp : 0.f); },
            [&](int x, int y) { return woodAt(float(x) / s, float(y) / s, ws) * shade; }, wood);
    }

    // An acorn hanging along angle a (degrees): a smooth nut in a hatched cup.
    void acorn(double x, double y, double a, float base)
    {
        // The direction uses y down, so 90 hangs straight down. The nut's centre lies 7 pixels
        // along it and the cup's 3, which makes them overlap. For the acorn at (226, 380) with
        // angle 100 the nut lands at about (224.8, 386.9).
        double ca = std::cos(a * M_PI / 180), sa = std::sin(a * M_PI / 180);
        Field nut = mask([&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, x + ca * 7, y + sa * 7);
            cairo_rotate(cr, a * M_PI / 180);
            cairo_scale(cr, 7.5, 5.2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        });
        Field nd = pillow(nut, 5 * s);
        r.paint(
            nut, [&](int px, int py) { return base + 5 * nd.at(px, py); },
            [&](int px, int py) { return woodAt(float(px) / s, float(py) / s, kCarving) * 1.2f; },
            Material{0.55f, 30, 0});
        Field cup = mask([&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, x + ca * 3, y + sa * 3);
            cairo_rotate(cr, a * M_PI / 180);
            // In the rotated frame this is the half disc facing back towards the stalk, so the nut
            // sticks out of its flat side.
            cairo_arc(cr, 0, 0, 5.6, 0.5 * M_PI, 1.5 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_fill(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - ca * 4, y - sa * 4);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        });
        Field cd = pillow(cup, 3 * s);
        layer(cup, base + 2, &cd, 3, kCarving, 0.9f);
        Field hatch = mask([&](cairo_t* cr) {
            for (int k = -3; k <= 3; ++k) {
                cairo_move_to(cr, x + k * 1.6 - 4, y - 4);
                cairo_line_to(cr, x + k * 1.6 + 4, y + 4);
                cairo_move_to(cr, x + k * 1.6 + 4, y - 4);
                cairo_line_to(cr, x + k * 1.6 - 4, y + 4);
            }
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        });
        // The crossing lines are drawn longer than the cup is wide. Multiplying by the cup's
        // coverage trims them to it and keeps its soft edge. Both fields come from the same mask
        // call sizes, so their indices match.
        for (size_t i = 0; i < hatch.v.size(); ++i)
            hatch.v[i] *= cup.v[i];
        r.engrave(hatch, 0.8f, 0.3f);
    }

    void leaf(const LeafSpec& l, float base, float amp, float shade = 1)
    {
        Field m = mask([&](cairo_t* cr) {
            leafPath(cr, l);
            cairo_fill(cr);
        });
        Field dome = pillow(m, float(l.width) * 0.55f * s);
        // Vein width follows the leaf's width but never drops below 0.9 pixels, so veins on a
        // narrow leaf stay visible. A width of 44 gives 2.86; the floor takes over below about
        // 13.8.
        Field veins = blur(mask([&](cairo_t* cr) { leafVeins(cr, l, std::max(0.9, l.width * 0.065)); }), 0.5f * s);
        // one half of the leaf turns up a little more than the other: carved leaves look alive
        double a = l.angle * M_PI / 180;
        double nx = -std::sin(a), ny = std::cos(a);
        // The side that turns up is picked by a hash of position and seed, so a given leaf turns
        // the same way in each run and at each size. Moving a leaf by a pixel can flip it.
        float turn = (hashf(int(l.x), int(l.y), l.seed) > 0.5f ? 1.f : -1.f) * amp * 0.35f;
        r.paint(
            m,
            [&](int x, int y) {
                // Everything here is measured from the leaf's anchor in catalogue pixels. The
                // offset across the axis, divided by half the width, gives -1 to 1 between the
                // edges. Along the axis nothing lifts until 0.6 of the length, and at the tip the
                // lift is 0.4 * 0.8 = 0.32 of amp, or 2.24 for an amp of 7. The turn is multiplied
                // by the dome, so it fades out wherever the dome does.
                double px = double(x) / s - l.x, py = double(y) / s - l.y;
                float side = float((px * nx + py * ny) / (l.width * 0.5));
                float tipLift = float(std::max(0.0, (px * std::cos(a) + py * std::sin(a)) / l.length - 0.6)) * amp * 0.8f;
                return base + dome.at(x, y) * amp + turn * std::clamp(side, -1.f, 1.f) * dome.at(x, y) + tipLift -
                       veins.at(x, y) * amp * 0.3f;
            },
            [&](int x, int y) {
                return woodAt(float(x) / s, float(y) / s, kCarving) * (shade * (1 - 0.25f * veins.at(x, y)));
            },
            wood);
    }
};

// Leaves radiating from an anchor, seeded.
void leafFan(std::vector<LeafSpec>& out, double x, double y, double a0, double a1, int n, double len, double wid,
             uint32_t seed)
{
    for (int i = 0; i < n; ++i) {
        // A single leaf takes the middle of the range, which also avoids dividing by zero. Four
        // leaves from 232 to 140 degrees get 232, 201.3, 170.7 and 140 before the noise moves
        // them.
        double t = n == 1 ? 0.5 : double(i) / (n - 1);
        LeafSpec l;
        l.seed = seed + uint32_t(i) * 7;
        l.x = x + 3 * noise2(float(i), 1.5f, seed);
        l.y = y + 3 * noise2(float(i), 7.5f, seed);
        l.angle = a0 + (a1 - a0) * t + 6 * noise2(float(i) * 1.3f, 2.5f, seed);
        l.length = len * (0.85 + 0.3 * hashf(i, 1, seed));
        l.width = wid * (0.85 + 0.3 * hashf(i, 2, seed));
        // For a hash between 0 and 1 this gives 3 lobes up to about 0.5 and 4 above it; the factor
        // stays under 2 so that 5 cannot occur.
        l.lobes = 3 + int(hashf(i, 3, seed) * 1.99);
        l.lobeDepth = 0.3 + 0.15 * hashf(i, 4, seed);
        l.bend = 0.12 * (hashf(i, 5, seed) - 0.5) * 2;
        out.push_back(l);
    }
}

LeafSpec mirrorLeaf(LeafSpec l, uint32_t seed)
{
    // Reflects the leaf about the case's axis: x 196 becomes 322, and an angle of 232 becomes -52,
    // which has the same rise but points the other way. Length, width and lobes are kept, while
    // the new seed keeps the copy from being an exact mirror image.
    l.x = 2 * kCx - l.x;
    l.angle = 180 - l.angle;
    l.bend = -l.bend;
    l.seed = l.seed * 31 + seed;
    return l;
}

void bodyPath(cairo_t* cr)
{
    // Leaves an open choice to the caller: the same outline is filled for the board and stroked
    // for the moulding. The right edge, 2 * 259 - 186 = 332, follows kCx, but the left edge does
    // not.
    cairo_move_to(cr, 186, 404);
    cairo_line_to(cr, 186, 171);
    cairo_line_to(cr, kCx, 115);
    cairo_line_to(cr, 2 * kCx - 186, 171);
    cairo_line_to(cr, 2 * kCx - 186, 404);
    cairo_close_path(cr);
}

// One roof board along a slope, as a polygon (outer edge to the eaves).
void roofPath(cairo_t* cr, int side)
{
    double s = side == 0 ? -1 : 1;
    // The board tapers from 18 pixels at the ridge to 12 at the eaves. Both sides share the edge
    // on the axis from y 100 to 118, so they meet without a gap.
    cairo_move_to(cr, kCx, 100);
    cairo_line_to(cr, kCx + s * 126, 196);
    cairo_line_to(cr, kCx + s * 121, 208);
    cairo_line_to(cr, kCx, 118);
    cairo_close_path(cr);
}

void doorArch(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    // The radius is half the width, so y1 must lie below y0 + r. For the door that is 13, with the
    // arch springing at y 202. Growing x0, y0 and x1 by the same amount keeps this centre: the
    // frame, 4 wider, has radius 17 and still springs at 185 + 17 = 202.
    double r = (x1 - x0) / 2;
    cairo_move_to(cr, x0, y1);
    cairo_line_to(cr, x0, y0 + r);
    cairo_arc(cr, (x0 + x1) / 2, y0 + r, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, x1, y1);
    cairo_close_path(cr);
}

// The door opening and frame, in case pixels.
constexpr double kDoorX0 = 247.5, kDoorX1 = 273.5, kDoorY0 = 189, kDoorY1 = 231;

// The bird on the roof: perched on the apex, facing left, wings raised.
void roofBirdWing(cairo_t* cr, int side)
{
    // side 0: the far wing (left on the picture), 1: the near wing
    double s = side == 0 ? -1 : 1;
    // The wing grows from a shoulder 5 pixels off the axis. The other points are offsets from it,
    // with s mirroring them for the far side.
    double sx = kCx + s * 5, sy = 82;
    cairo_move_to(cr, sx, sy + 6);
    cairo_curve_to(cr, sx + s * 6, sy - 22, sx + s * 30, sy - 34, sx + s * 56, sy - 30);
    // trailing edge: five rounded primaries stepping back towards the body
    double px = sx + s * 56, py = sy - 30;
    for (int k = 0; k < 5; ++k) {
        // Here (nx, ny) is the drawn tip of one feather, while (px, py) is a guide point for the
        // next one, set 1.5 out and 2.5 up from that tip. Each feather so moves 6 pixels in and 4
        // down. On the near side the first goes from (320, 52) to a tip at (312.5, 58.5).
        double nx = px - s * 7.5, ny = py + 6.5;
        cairo_curve_to(cr, px + s * 2.5, py + 4, nx + s * 4, ny + 1.5, nx, ny);
        px = nx + s * 1.5;
        py = ny - 2.5;
    }
    cairo_curve_to(cr, px - s * 6, py + 8, sx + s * 10, sy + 12, sx, sy + 12);
    cairo_close_path(cr);
}

void roofBirdFeathers(cairo_t* cr, int side)
{
    double s = side == 0 ? -1 : 1;
    double sx = kCx + s * 5, sy = 82;
    // the primaries' shafts, from the wing's root out to each scalloped tip
    double px = sx + s * 56, py = sy - 30;
    for (int k = 0; k < 5; ++k) {
        // Repeats the stepping of roofBirdWing so that each shaft ends near a scallop's tip. A
        // change to the steps there has to be made here too.
        double nx = px - s * 7.5, ny = py + 6.5;
        cairo_move_to(cr, sx + s * (12 + k * 3), sy - 2 + k * 2);
        cairo_curve_to(cr, sx + s * (24 + k * 2), sy - 14 + k, nx + s * (-2), ny - 8, nx + s * 1.5, ny - 1.5);
        px = nx + s * 1.5;
        py = ny - 2.5;
    }
    // coverts: small scallops near the shoulder
    for (int k = 0; k < 4; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, sx + s * (6 + k * 5), sy - 6 - k * 3, 3, 0.1 * M_PI, 0.9 * M_PI);
    }
}

void roofBirdBody(cairo_t* cr)
{
    // tail, fanned down behind the apex
    cairo_move_to(cr, kCx + 4, 96);
    cairo_line_to(cr, kCx + 22, 118);
    cairo_curve_to(cr, kCx + 16, 122, kCx + 8, 122, kCx + 2, 118);
    cairo_close_path(cr);
    // body, a little upright
    cairo_save(cr);
    cairo_translate(cr, kCx + 1, 88);
    cairo_rotate(cr, 0.35);
    cairo_scale(cr, 13, 19);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // head
    cairo_new_sub_path(cr);
    cairo_arc(cr, kCx - 8, 66, 9, 0, 2 * M_PI);
}

void roofBirdBeak(cairo_t* cr)
{
    // The beak's root lies 15 pixels left of the axis, while the head reaches 17, so the two
    // overlap and no seam opens between them.
    cairo_move_to(cr, kCx - 15, 62);
    cairo_curve_to(cr, kCx - 21, 62, kCx - 26, 64, kCx - 27, 69);
    cairo_curve_to(cr, kCx - 23, 68, kCx - 19, 69, kCx - 15, 70);
    cairo_close_path(cr);
}

// Morphological closing: fills slits and seams narrower than about 2r, keeps outer edges.
Field closeGaps(const Field& f, int r)
{
    // Takes the largest or smallest value in a square window by going over the rows first and the
    // columns second, which costs two short scans per pixel instead of a full square. The second
    // pass must read tmp, not in, or the row results would be lost.
    auto pass = [&](const Field& in, bool grow) {
        Field tmp = in, out = in;
        for (int y = 0; y < in.h; ++y)
            for (int x = 0; x < in.w; ++x) {
                float v = in.at(x, y);
                for (int k = -r; k <= r; ++k) {
                    float q = in.clampAt(x + k, y);
                    v = grow ? std::max(v, q) : std::min(v, q);
                }
                tmp.at(x, y) = v;
            }
        for (int y = 0; y < in.h; ++y)
            for (int x = 0; x < in.w; ++x) {
                float v = tmp.at(x, y);
                for (int k = -r; k <= r; ++k) {
                    float q = tmp.clampAt(x, y + k);
                    v = grow ? std::max(v, q) : std::min(v, q);
                }
                out.at(x, y) = v;
            }
        return out;
    };
    // Growing first fills narrow gaps, and shrinking then moves the outer edges back. With r 1,
    // the run 1 1 0 1 1 becomes all ones and stays so, while a wide gap is opened again by the
    // shrink. The reverse order would remove thin parts instead.
    Field closed = pass(pass(f, true), false);
    // The closed value is accepted just where it is nearly solid. Elsewhere the original coverage
    // stays, so the closing does not square off or harden the soft outer edge.
    for (size_t i = 0; i < closed.v.size(); ++i)
        closed.v[i] = closed.v[i] >= 0.9f ? std::max(closed.v[i], f.v[i]) : f.v[i];
    return closed;
}

struct CaseRender {
    // Both members are reduced by the same divisor, so entry i of the cover belongs to the four
    // floats at i * 4 of the image. When renderCase returns, the image's alpha equals the cover.
    Image image;  // at 1x, premultiplied
    Field cover;  // at 1x
};

enum class Door { kClosed, kOpen };

// The case built at s times the catalogue's pixels, reduced by each of `reductions`.
std::vector<CaseRender> renderCase(Door door, int s, const std::vector<int>& reductions)
{
    Scene sc{s};
    auto mask = [&sc](const std::function<void(cairo_t*)>& draw) { return sc.mask(draw); };
    std::vector<LeafSpec> back, roofLeaves, front, bottom;

    // Clusters of large leaves behind the body, left side, mirrored on the right with other
    // seeds; each fans out from under the body's edge.
    std::vector<LeafSpec> left;
    leafFan(left, 196, 206, 232, 140, 4, 66, 40, 11);
    leafFan(left, 192, 282, 222, 136, 5, 74, 44, 23);
    leafFan(left, 196, 356, 214, 122, 4, 70, 42, 37);
    leafFan(left, 206, 402, 160, 104, 3, 54, 34, 41);
    // longest first, so that shorter leaves lie on top
    std::stable_sort(left.begin(), left.end(), [](const LeafSpec& a, const LeafSpec& b) { return a.length > b.length; });
    for (const LeafSpec& l : left) {
        back.push_back(l);
        back.push_back(mirrorLeaf(l, 5));
    }
    // Leaves along the roof, overlapping like shingles, pointing down the slope.
    for (int side = 0; side < 2; ++side) {
        double s = side == 0 ? -1 : 1;
        for (int i = 0; i < 6; ++i) {
            double t = (i + 0.35) / 6.0;
            LeafSpec l;
            l.x = kCx + s * (10 + 112 * t);
            l.y = 100 + 96 * t * 0.98 - 10;
            l.angle = side == 0 ? 180 + 28 - 14 * t : -28 + 14 * t;
            l.angle += 8 * noise2(float(i), float(side), 77);
            l.length = 40 + 6 * hashf(i, side, 5);
            l.width = 24;
            l.lobes = 3;
            l.lobeDepth = 0.25;
            l.bend = s * 0.1;
            l.seed = 500 + uint32_t(i) * 13 + uint32_t(side) * 101;
            // The list holds the six left leaves first and then the six right ones, each from the
            // ridge to the eaves. The drawing loop relies on this when it pairs index i with i +
            // 6.
            roofLeaves.push_back(l);
        }
    }
    // A wreath around the dial, open at the top where the door is.
    for (int side = 0; side < 2; ++side) {
        double s = side == 0 ? -1 : 1;
        for (int i = 0; i < 5; ++i) {
            // The five leaves stand at 50, 78, 106, 134 and 162 degrees from the top on each side,
            // which leaves the top 100 degrees free. They are anchored 2 pixels outside the
            // bezel's radius of 52.
            double ang = (50 + i * 28) * M_PI / 180;  // from the top, clockwise on the right side
            double r = 54;
            LeafSpec l;
            l.x = geo::kBirdDialX + s * r * std::sin(ang);
            l.y = geo::kBirdDialY - r * std::cos(ang);
            // leaves climb along the ring from the bottom towards the top
            l.angle = std::atan2(-std::sin(ang), -s * std::cos(ang)) * 180 / M_PI;
            l.length = 30;
            l.width = 17;
            l.lobes = 3;
            l.lobeDepth = 0.2;
            l.bend = 0.1 * s;
            l.seed = 900 + uint32_t(i) * 17 + uint32_t(side) * 3;
            front.push_back(l);
        }
    }
    // Leaves hanging under the body: short over the pendulum, longer at the sides.
    {
        LeafSpec l;
        l.x = kCx - 1;
        l.y = 400;
        l.angle = 90;
        l.length = 24;
        l.width = 26;
        l.lobes = 2;
        l.lobeDepth = 0.2;
        l.bend = 0.04;
        l.seed = 1200;
        bottom.push_back(l);
        std::vector<LeafSpec> bl;
        leafFan(bl, 226, 402, 115, 140, 2, 30, 22, 1300);
        for (const LeafSpec& x : bl) {
            bottom.push_back(x);
            bottom.push_back(mirrorLeaf(x, 9));
        }
    }

    // Back leaves
    for (const LeafSpec& l : back)
        sc.leaf(l, 2, 7, 1.0f);

    // The body board
    Field body = mask([](cairo_t* cr) {
        bodyPath(cr);
        cairo_fill(cr);
    });
    Field bodyDome = pillow(body, 3 * s);
    sc.layer(body, 5, &bodyDome, 3, kBoard, 0.86f);
    // frame moulding along the body's edges
    Field frame = mask([](cairo_t* cr) {
        bodyPath(cr);
        cairo_set_line_width(cr, 7);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
    // The 7 pixel stroke runs along the body's outline, half of it outside. Multiplying by the
    // body's mask cuts that half off, leaving a moulding of about 3.5 pixels inside the edge.
    for (size_t i = 0; i < frame.v.size(); ++i)
        frame.v[i] *= body.v[i];
    Field frameDome = pillow(frame, 3 * s);
    sc.layer(frame, 8, &frameDome, 3, kCarving);
    // Plinth under the body
    Field plinth = mask([](cairo_t* cr) {
        cairo_rectangle(cr, 178, 396, 2 * (kCx - 178), 13);
        cairo_fill(cr);
        cairo_arc(cr, 180, 402, 6.5, 0, 2 * M_PI);
        cairo_arc(cr, 2 * kCx - 180, 402, 6.5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field plinthDome = pillow(plinth, 5 * s);
    sc.layer(plinth, 9, &plinthDome, 4, kRoof);
    // Beads along the plinth
    Field beads = mask([](cairo_t* cr) {
        for (double x = 186; x <= 2 * kCx - 186; x += 8.7) {
            // Starts each bead on its own. Without it cairo would join the end of one circle to
            // the start of the next with a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, 402.5, 2.6, 0, 2 * M_PI);
        }
        cairo_fill(cr);
    });
    Field beadDome = pillow(beads, 2.4f * s);
    sc.layer(beads, 13, &beadDome, 2.5f, kCarving, 1.1f);

    // A carved apron under the plinth, in front of the pendulum's upper rod
    Field apron = mask([](cairo_t* cr) {
        cairo_move_to(cr, 222, 405);
        cairo_line_to(cr, 296, 405);
        cairo_curve_to(cr, 296, 414, 288, 420, 278, 421);
        cairo_curve_to(cr, 270, 422, 264, 424, kCx, 428);
        cairo_curve_to(cr, 254, 424, 248, 422, 240, 421);
        cairo_curve_to(cr, 230, 420, 222, 414, 222, 405);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Field apronDome = pillow(apron, 5 * s);
    sc.layer(apron, 8, &apronDome, 4, kCarving);
    Field apronScroll = mask([](cairo_t* cr) {
        // This s is the side, -1 or 1, and hides the size factor of the same name, which the shape
        // does not need because the mask already works in catalogue pixels.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, kCx + s * 4, 418);
            cairo_curve_to(cr, kCx + s * 14, 410, kCx + s * 26, 410, kCx + s * 30, 414);
            cairo_new_sub_path(cr);
            cairo_arc(cr, kCx + s * 30, 411.5, 2.5, 0, 2 * M_PI);
        }
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    });
    sc.r.engrave(apronScroll, 1.4f, 0.3f);

    // Hanging leaves
    for (const LeafSpec& l : bottom)
        sc.leaf(l, 8, 6);

    // Roof boards with a carved scallop edge
    for (int side = 0; side < 2; ++side) {
        Field roof = mask([side](cairo_t* cr) {
            roofPath(cr, side);
            cairo_fill(cr);
        });
        Field dome = pillow(roof, 5 * s);
        sc.layer(roof, 10, &dome, 4, kRoof);
    }
    Field scallop = mask([](cairo_t* cr) {
        // a border of small carved shingles along each board
        for (int side = 0; side < 2; ++side) {
            double s = side == 0 ? -1 : 1;
            double ang = std::atan2(96.0, 126.0 * s);
            for (int i = 0; i < 15; ++i) {
                double t = (i + 0.5) / 15;
                double x = kCx + s * 124 * t, y = 109 + 95 * t;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                // Turns each shingle square to its board. On the right the slope is about 37.3
                // degrees and the result -52.7. On the left it is 142.7, and adding 90 and 180
                // gives 412.7, which equals 52.7: the mirror image, as wanted.
                cairo_rotate(cr, ang - M_PI / 2 * s + (s < 0 ? M_PI : 0));
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, -2, 3.4, 0.1 * M_PI, 0.9 * M_PI);
                cairo_restore(cr);
            }
        }
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    });
    sc.r.engrave(scallop, 1.5f, 0.25f);

    // Roof leaves, from the eaves up so that upper ones overlap lower ones
    for (int i = 5; i >= 0; --i) {
        sc.leaf(roofLeaves[size_t(i)], 13, 6);
        sc.leaf(roofLeaves[size_t(i) + 6], 13, 6);
    }

    // Crest between the roof and the door: a spray of three small leaves
    {
        LeafSpec l;
        l.x = kCx;
        l.y = 178;
        l.angle = -90;
        l.length = 30;
        l.width = 20;
        l.lobes = 3;
        l.lobeDepth = 0.25;
        l.bend = 0.05;
        l.seed = 1500;
        LeafSpec a = l, b = l;
        a.angle = -140;
        a.length = 26;
        a.width = 15;
        a.seed = 1501;
        // The initial copy of l is replaced here. The anchor is on the axis, so mirroring keeps
        // the place and just swings the leaf from -140 to 320 degrees, the same as -40. The side
        // leaves go in before the middle one, which has a higher base.
        b = mirrorLeaf(a, 3);
        sc.leaf(a, 9, 5);
        sc.leaf(b, 9, 5);
        sc.leaf(l, 10, 6);
    }

    // Door frame (raised arch) and the door
    Field doorFrame = mask([](cairo_t* cr) {
        doorArch(cr, kDoorX0 - 4, kDoorY0 - 4, kDoorX1 + 4, kDoorY1 + 3);
        cairo_fill(cr);
    });
    Field dfDome = pillow(doorFrame, 3 * s);
    sc.layer(doorFrame, 10, &dfDome, 3, kCarving);
    Field opening = mask([](cairo_t* cr) {
        doorArch(cr, kDoorX0, kDoorY0, kDoorX1, kDoorY1);
        cairo_fill(cr);
    });
    if (door == Door::kClosed) {
        sc.layer(opening, 9.5f, nullptr, 0, kBoard, 1.05f);
        Field planks = mask([](cairo_t* cr) {
            // Cuts the opening into four planks of 6.5 pixels with lines at 254, 260.5 and 267.
            // The limit stops a fourth line from falling on the door's right edge.
            for (double x = kDoorX0 + 6.5; x < kDoorX1 - 3; x += 6.5) {
                cairo_move_to(cr, x, kDoorY0 + 2);
                cairo_line_to(cr, x, kDoorY1);
            }
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        });
        sc.r.engrave(planks, 0.8f, 0.35f);
        Field knob = mask([](cairo_t* cr) {
            cairo_arc(cr, kDoorX0 + 5, (kDoorY0 + kDoorY1) / 2 + 4, 1.8, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        Field knobDome = pillow(knob, 1.6f * s);
        sc.r.paint(
            knob, [&](int x, int y) { return 10.5f + 2 * knobDome.at(x, y); }, [](int, int) { return hex(0xb08a3a); },
            sc.metal);
    } else {
        // The dark inside of the house
        sc.r.paint(
            opening, [](int, int) { return 2.0f; },
            [=](int x, int y) {
                // Distance below the top of the opening in catalogue pixels. The interior goes
                // from the darker to the lighter brown over 40 of the opening's 42 pixels, with an
                // even mix at 20.
                float d = float(y) / s - float(kDoorY0);
                // The noise position is rescaled from s to kS, so the pattern does not change with
                // the build size: column 100 at s 2 and column 400 at s 8 both look up 100.
                return mix(hex(0x0c0604), hex(0x1e0f07), clamp01(d / 40)) * (0.9f + 0.1f * noise2(float(x * kS) / s * 0.3f, float(y * kS) / s * 0.3f, 5));
            },
            Material{0.05f, 8, 0});
        // The door swung open to the right, showing its inner face in perspective
        Field leafDoor = mask([](cairo_t* cr) {
            double r = (kDoorX1 - kDoorX0) / 2;
            cairo_move_to(cr, kDoorX1 + 1, kDoorY1 + 1);
            cairo_line_to(cr, kDoorX1 + 1, kDoorY0 + r - 1);
            cairo_curve_to(cr, kDoorX1 + 4, kDoorY0 - 3, kDoorX1 + 13, kDoorY0 - 1, kDoorX1 + 17, kDoorY0 + r);
            cairo_line_to(cr, kDoorX1 + 17, kDoorY1 + 5);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        // The height rises by 0.35 for each pixel away from the hinge, from about 12 to about 18
        // at the free edge 17 pixels out, so the door slants towards the viewer. The wood lookup
        // swaps x and y, which turns the grain, and triples the coordinate across the door to
        // squeeze it as the perspective does.
        sc.r.paint(
            leafDoor,
            [&](int x, int) { return 12.0f + float(x / s - kDoorX1) * 0.35f; },
            [=](int x, int y) { return woodAt(float(y) / s, float(x) / s * 3, kBoard) * 1.15f; }, sc.wood);
        Field ldPlank = mask([](cairo_t* cr) {
            for (double k = 1; k < 3; ++k) {
                double x = kDoorX1 + 1 + k * 16.0 / 3;
                cairo_move_to(cr, x, kDoorY0 + 8 - k);
                cairo_line_to(cr, x, kDoorY1 + 1 + k * 1.3);
            }
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        });
        sc.r.engrave(ldPlank, 0.6f, 0.3f);
        // The bird leaning out to call: painted wood, head in profile to the left
        Material paint{0.45f, 28, 0};
        Field bBody = mask([](cairo_t* cr) {
            cairo_save(cr);
            // The bird's parts are placed in absolute pixels and do not follow the door constants.
            // If the doorway moves, they all have to move with it.
            cairo_translate(cr, 265, 220);
            cairo_rotate(cr, -0.5);
            cairo_scale(cr, 13, 8.5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        });
        Field bbDome = pillow(bBody, 7 * s);
        sc.r.paint(
            bBody, [&](int x, int y) { return 7 + 6 * bbDome.at(x, y); },
            [=](int x, int y) {
                float fx = float(x) / s, fy = float(y) / s;
                // The edges are given from high to low, so the pale weight falls with distance:
                // full within 4 pixels of the breast's centre and gone at 9. The factor 1.2 makes
                // the patch narrower than it is tall.
                float breast = smoothstep(3, -2, std::hypot((fx - 258.f) * 1.2f, fy - 224.f) - 6);
                Rgb back = mix(hex(0x4a3020), hex(0x6a4830), 0.5f + 0.5f * noise2(fx * 0.9f, fy * 0.9f, 9));
                return mix(back, hex(0xe0c8a0), breast);
            },
            paint);
        Field wing = mask([](cairo_t* cr) {
            cairo_move_to(cr, 261, 214);
            cairo_curve_to(cr, 268, 208, 276, 212, 278, 222);
            cairo_curve_to(cr, 274, 226, 266, 226, 261, 214);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        Field wd = pillow(wing, 3 * s);
        sc.r.paint(
            wing, [&](int x, int y) { return 13 + 2 * wd.at(x, y); }, [](int, int) { return hex(0x3a2416); }, paint);
        Field wl = mask([](cairo_t* cr) {
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, 265 + k * 3, 216 + k);
                cairo_line_to(cr, 276, 222 + k * 0.5);
            }
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
        });
        sc.r.engrave(wl, 0.4f, -0.6f);
        Field bHead = mask([](cairo_t* cr) {
            cairo_arc(cr, 258, 206, 7.5, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        Field bhDome = pillow(bHead, 6 * s);
        sc.r.paint(
            bHead, [&](int x, int y) { return 12 + 5 * bhDome.at(x, y); },
            [=](int x, int y) {
                float fx = float(x) / s, fy = float(y) / s;
                Rgb c = mix(hex(0x5a3a24), hex(0x7a5638), clamp01((fy - 199) / 14));
                float throat = smoothstep(3.f, 0, std::hypot(fx - 254.f, fy - 211.f) - 1.5f);
                return mix(c, hex(0xe4d0a8), throat * 0.9f);
            },
            paint);
        Field beak = mask([](cairo_t* cr) {
            // open beak, calling
            cairo_move_to(cr, 252, 203.5);
            cairo_line_to(cr, 244.5, 202.2);
            cairo_line_to(cr, 251.5, 206.2);
            cairo_close_path(cr);
            cairo_move_to(cr, 252, 207.2);
            cairo_line_to(cr, 246, 210.2);
            cairo_line_to(cr, 252.5, 209.6);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        sc.r.paint(
            beak, [](int, int) { return 16.0f; }, [](int, int) { return hex(0xf0a418); }, paint);
        Field eyeRing = mask([](cairo_t* cr) {
            cairo_arc(cr, 256.2, 204.2, 2.3, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        // The last details sit at closely stepped heights, with the beak at 16, this ring at 16.6
        // and the pupil at 17, so that each stands in front of the one before. Keep that order
        // when changing any of them.
        sc.r.paint(
            eyeRing, [](int, int) { return 16.6f; }, [](int, int) { return hex(0xf4ecd8); }, paint);
        Field eye = mask([](cairo_t* cr) {
            cairo_arc(cr, 256.0, 204.2, 1.45, 0, 2 * M_PI);
            cairo_fill(cr);
        });
        sc.r.paint(
            eye, [](int, int) { return 17.0f; }, [](int, int) { return hex(0x060303); }, Material{0.9f, 60, 0});
    }

    // Dial bezel: a carved ring with a bead
    Field bezel = mask([](cairo_t* cr) {
        // A full disc, not a ring. The dial painted after the lighting covers it out to 45.2,
        // which leaves a carved band of about 6.8 pixels.
        cairo_arc(cr, geo::kBirdDialX, geo::kBirdDialY, 52, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field bezelDome = pillow(bezel, 5 * s);
    sc.layer(bezel, 9, &bezelDome, 4, kCarving, 1.05f);
    Field twist = mask([](cairo_t* cr) {
        for (int i = 0; i < 48; ++i) {
            double a = i * 2 * M_PI / 48;
            double x0 = geo::kBirdDialX + 49.5 * std::sin(a), y0 = geo::kBirdDialY - 49.5 * std::cos(a);
            // The inner end is turned by 0.07 radians, about half of the 0.131 between two
            // strokes, which gives the cut its rope-like slant.
            double x1 = geo::kBirdDialX + 47 * std::sin(a + 0.07), y1 = geo::kBirdDialY - 47 * std::cos(a + 0.07);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
        }
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    });
    sc.r.engrave(twist, 1.0f, 0.3f);

    // A carved oak twig across the lower body, with acorns
    {
        Field twig = mask([](cairo_t* cr) {
            cairo_move_to(cr, 204, 384);
            cairo_curve_to(cr, 230, 368, 286, 392, 314, 372);
            cairo_set_line_width(cr, 3.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        });
        Field td = pillow(twig, 1.6f * s);
        sc.layer(twig, 9, &td, 2.5f, kCarving, 1.05f);
        const double lx[] = {214, 238, 262, 286, 306}, ly[] = {378, 374, 380, 381, 374};
        const double la[] = {-120, -70, 110, -60, 60};
        // Reads the three arrays above in parallel, so a new leaf needs an entry in each of them
        // and a higher limit here.
        for (int i = 0; i < 5; ++i) {
            LeafSpec l;
            l.x = lx[i];
            l.y = ly[i];
            l.angle = la[i];
            l.length = 28 + 4 * hashf(i, 1, 61);
            l.width = 17;
            l.lobes = 3;
            l.lobeDepth = 0.38;
            l.bend = 0.1 * (i % 2 ? 1 : -1);
            l.seed = 2100 + uint32_t(i) * 5;
            sc.leaf(l, 10, 5);
        }
        sc.acorn(226, 380, 100, 11);
        sc.acorn(251, 376, 80, 11);
        sc.acorn(296, 380, 95, 11);
    }

    // Front wreath leaves
    for (const LeafSpec& l : front)
        sc.leaf(l, 10, 6);

    // Roof bird: far wing, body and head, near wing
    {
        // The first turn draws the far wing and then, after the check below, the beak, body and
        // feet; the second draws the near wing and leaves. This puts the body between the wings,
        // with the near one based at 17 instead of 13.
        for (int side = 0; side < 2; ++side) {
            Field wing = mask([side](cairo_t* cr) {
                roofBirdWing(cr, side);
                cairo_fill(cr);
            });
            Field wd = pillow(wing, 5 * s);
            sc.layer(wing, side == 0 ? 13.f : 17.f, &wd, 4, kCarving, side == 0 ? 0.95f : 1.1f);
            Field lines = mask([side](cairo_t* cr) {
                roofBirdFeathers(cr, side);
                cairo_set_line_width(cr, 0.9);
                cairo_stroke(cr);
            });
            sc.r.engrave(lines, 1.3f, 0.3f);
            if (side == 1)
                break;
            Field body = mask([](cairo_t* cr) {
                roofBirdBody(cr);
                cairo_fill(cr);
            });
            Field bd = pillow(body, 10 * s);
            Field beak = mask([](cairo_t* cr) {
                roofBirdBeak(cr);
                cairo_fill(cr);
            });
            Field bkd = pillow(beak, 3 * s);
            sc.layer(beak, 17, &bkd, 3, kCarving, 1.12f);
            sc.layer(body, 12, &bd, 9, kCarving, 1.08f);
            Field breast = mask([](cairo_t* cr) {
                for (int i = 0; i < 9; ++i) {
                    // Lays out nine scallops in three rows of three. Columns are 5 apart and each
                    // row moves 1.5 to the right, so number 4 sits at kCx - 2.5, y 86.
                    double x = kCx - 9 + (i % 3) * 5 + (i / 3) * 1.5, y = 80 + (i / 3) * 6;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 2.4, 0.15 * M_PI, 0.85 * M_PI);
                }
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(cr, kCx + 6 + i * 2, 100);
                    cairo_line_to(cr, kCx + 10 + i * 4, 118);
                }
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            });
            sc.r.engrave(breast, 1.1f, 0.25f);
            Field eye = mask([](cairo_t* cr) {
                cairo_arc(cr, kCx - 11, 64, 2.0, 0, 2 * M_PI);
                cairo_fill(cr);
            });
            sc.r.engrave(eye, 2.5f, 0.6f);
            Field feet = mask([](cairo_t* cr) {
                cairo_move_to(cr, kCx - 4, 104);
                cairo_line_to(cr, kCx - 8, 112);
                cairo_move_to(cr, kCx + 4, 104);
                cairo_line_to(cr, kCx + 4, 113);
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
            });
            sc.layer(feet, 14, nullptr, 0, kCarving, 0.9f);
        }
    }

    // Weights: two pine cones on chains, beside the pendulum
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? 188 : 2 * kCx - 188;
        Field chain = mask([x](cairo_t* cr) {
            for (double y = 410; y < 448; y += 5) {
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, x, y + 2.5);
                // Links at 410, 415, 420 and so on are alternately even and odd, which makes them
                // look broad and narrow in turn, as in a real chain. An even step would break
                // this. Each link is 6.4 tall for a spacing of 5, so neighbours interlock.
                if (int(y) % 2)
                    cairo_scale(cr, 1.6, 3.2);
                else
                    cairo_scale(cr, 0.8, 3.2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
            }
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        });
        sc.r.paint(
            chain, [](int, int) { return 8.0f; }, [](int, int) { return hex(0x8a7450); }, sc.metal);
        Field cone = mask([x](cairo_t* cr) {
            cairo_move_to(cr, x - 3, 446);
            cairo_curve_to(cr, x - 13, 456, x - 12, 488, x, 504);
            cairo_curve_to(cr, x + 12, 488, x + 13, 456, x + 3, 446);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        Field coneDome = pillow(cone, 10 * s);
        Field scales = mask([x](cairo_t* cr) {
            for (int row = 0; row < 9; ++row) {
                double y = 450 + row * 5.8;
                // Approximates the cone's half width at this row, so that scales beyond it are
                // skipped. The top row gets about 6.6, room for three scales 5.2 apart; the last
                // gets about 1.1, room for one. Odd rows are shifted by half a step to interleave.
                double half = 10.5 * std::sin(M_PI * std::min(1.0, (y - 444) / 62.0 + 0.12));
                for (int k = -2; k <= 2; ++k) {
                    double cx = x + (k + (row % 2) * 0.5) * 5.2;
                    if (std::fabs(cx - x) > half)
                        continue;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, y, 2.8, 0.15 * M_PI, 0.85 * M_PI);
                }
            }
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        });
        sc.r.paint(
            cone, [&](int x, int y) { return 8 + 7 * coneDome.at(x, y); },
            [=](int x, int y) {
                // The noise is laid out in the catalogue's supersampled pixels at every size.
                return mix(hex(0x4a3418), hex(0x6e5028),
                           0.5f + 0.5f * noise2(float(x * kS) / s * 0.2f, float(y * kS) / s * 0.2f, 3));
            },
            Material{0.7f, 24, 1});
        sc.r.engrave(scales, 1.4f, 0.45f);
    }

    Relief::Lighting L;
    L.relief = 1.0f;
    L.ambient = 0.34f;
    L.diffuse = 0.95f;
    L.ao = 0.16f;
    L.aoRadius = 5;
    L.shadow = 0.62f;
    L.shadowReach = 16;
    L.heightTint = 0.035f;
    L.tintRef = 9;
    // The carved parts are lit here, once for all reductions. What follows changes finished pixels
    // and gets no relief shading of its own.
    Image hi = sc.r.render(L);

    // The dial is painted after the lighting: a dark lacquered face with ivory numerals.
    {
        Canvas c(kW, kW, s);
        cairo_t* cr = c.cr();
        double cx = geo::kBirdDialX, cy = geo::kBirdDialY;
        cairo_pattern_t* face = cairo_pattern_create_radial(cx - 12, cy - 14, 2, cx, cy, 45);
        cairo_pattern_add_color_stop_rgb(face, 0, 0.16, 0.10, 0.07);
        cairo_pattern_add_color_stop_rgb(face, 0.7, 0.075, 0.045, 0.03);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.04, 0.025, 0.015);
        cairo_arc(cr, cx, cy, 45.2, 0, 2 * M_PI);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        // Ivory rings of the chapter
        cairo_set_source_rgb(cr, 0.86, 0.79, 0.62);
        cairo_set_line_width(cr, 0.7);
        cairo_arc(cr, cx, cy, 43.3, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 31.2, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.5);
        cairo_arc(cr, cx, cy, 40.6, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int i = 0; i < 60; ++i) {
            double a = i * M_PI / 30;
            // Hour marks start on the inner ring at 40.6 and minute marks a little outside it at
            // 41.2; both end on the outer ring at 43.3.
            double r0 = i % 5 ? 41.2 : 40.6, r1 = 43.3;
            cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
            cairo_line_to(cr, cx + r1 * std::sin(a), cy - r1 * std::cos(a));
            cairo_set_line_width(cr, i % 5 ? 0.45 : 0.9);
            cairo_stroke(cr);
        }
        static const char* kRoman[] = {"XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
        setFont(cr, kSerif, 8.6);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            cairo_save(cr);
            cairo_translate(cr, cx + 35.8 * std::sin(a), cy - 35.8 * std::cos(a));
            // Turning by the hour's angle makes each numeral stand on the centre, so VI is upside
            // down. The scale below squeezes the wide ones, VIII and IIII to 0.78 and XII to 0.9.
            // Text is collected as a path and filled after the loop, when both transforms are
            // gone.
            cairo_rotate(cr, a);
            cairo_save(cr);
            cairo_scale(cr, i == 8 || i == 4 ? 0.78 : (i == 0 ? 0.9 : 1.0), 1);
            textPath(cr, kRoman[i], 0, 0, 0.5, 0.5);
            cairo_restore(cr);
            cairo_restore(cr);
        }
        cairo_set_source_rgb(cr, 0.90, 0.84, 0.68);
        cairo_fill(cr);
        // centre rosette, engraved
        cairo_set_source_rgba(cr, 0.75, 0.62, 0.40, 0.55);
        cairo_set_line_width(cr, 0.5);
        for (int i = 0; i < 12; ++i) {
            // The extra twelfth of pi is 15 degrees, which sets the petals between the hours
            // instead of on them.
            double a = i * M_PI / 6 + M_PI / 12;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -6);
            cairo_curve_to(cr, 3, -12, 2, -18, 0, -22);
            cairo_curve_to(cr, -2, -18, -3, -12, 0, -6);
            cairo_restore(cr);
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 5.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        // the maker's inscription
        setFont(cr, kSerifItalic, 7.2);
        textPath(cr, "Talmori", cx, cy + 16, 0.5, 0.5);
        cairo_set_source_rgb(cr, 0.86, 0.76, 0.52);
        cairo_fill(cr);
        Image dial = c.image();
        // the bezel casts a soft shadow onto the face (light from the upper left)
        Field disc = shapeMask(kW, kW, s, [](cairo_t* cr2) {
            cairo_arc(cr2, geo::kBirdDialX + 2.2, geo::kBirdDialY + 2.6, 44.5, 0, 2 * M_PI);
            cairo_fill(cr2);
        });
        Field soft = blur(disc, 2.2f * s);
        for (int y = 0; y < dial.h; ++y)
            for (int x = 0; x < dial.w; ++x) {
                float* q = dial.at(x, y);
                if (q[3] <= 0)
                    continue;
                // Full light leaves a pixel alone and full shadow takes it to 0.45. This is done
                // on the dial's own image before it is laid over the case, so the carving around
                // it is not darkened. Alpha is unchanged.
                float k = 0.45f + 0.55f * soft.at(x, y);
                q[0] *= k;
                q[1] *= k;
                q[2] *= k;
            }
        hi.overImage(dial);
    }

    // One clean silhouette: seams where carved parts meet are closed, edges stay soft.
    Field cover = closeGaps(sc.r.coverage(), 3 * s / 2);
    for (size_t i = 0; i < cover.v.size(); ++i) {
        float c = cover.v[i];
        // Steepens the edge. Coverage of 0.3 or less becomes empty, 0.7 or more becomes solid, and
        // 0.4 drops to about 0.16.
        float c2 = smoothstep(0.3f, 0.7f, c);
        float* q = &hi.p[i * 4];
        for (int k = 0; k < 3; ++k)
            q[k] = c > 0 ? q[k] / c * c2 : 0;
        q[3] = c2;
        cover.v[i] = c2;
    }
    std::vector<CaseRender> outs;
    for (int d : reductions) {
        CaseRender out;
        out.image = downsample(hi, d);
        out.cover = downsample(cover, d);
        // Nearly solid is solid, nearly empty is empty: grey stays on the edge.
        for (size_t i = 0; i < out.cover.v.size(); ++i) {
            float& c = out.cover.v[i];
            float* q = &out.image.p[i * 4];
            // Worked out before c is overwritten on the next line, because it needs the old value.
            // A coverage of 0.98 becomes 1 and its colour is raised by the same 2 percent; 0.02
            // becomes empty along with its colour; values in between are left as they are.
            float k = c > 0.97f ? 1 / c : (c < 0.03f ? 0.f : 1.f);
            c = c > 0.97f ? 1.f : (c < 0.03f ? 0.f : c);
            for (int j = 0; j < 3; ++j)
                q[j] *= k;
            q[3] = c;
        }
        outs.push_back(std::move(out));
    }
    return outs;
}

// ---------------------------------------------------------------- pendulum, hands, cap

Image renderPendulum(int k)
{
    const int S = 4, W = 128, H = 256;
    const int s = S * k;
    Relief r(W, H, s);
    auto m = [&](const std::function<void(cairo_t*)>& d) { return shapeMask(W, H, s, d); };
    // brass rod with a small hanger loop at the top
    Field rod = m([](cairo_t* cr) {
        // The rod ends at y 170, well inside the leaf, which starts at 146, and the boss at 160
        // hides the crossing.
        cairo_rectangle(cr, 62, 0, 4, 170);
        cairo_fill(cr);
    });
    Field rodDome = pillow(rod, 2 * s);
    r.paint(
        rod, [&](int x, int y) { return 2 + 2 * rodDome.at(x, y); },
        [=](int, int y) { return mix(hex(0x9a7a38), hex(0x6a5024), float(y) / (170 * s)); }, Material{0.9f, 40, 1});
    LeafSpec l;
    l.x = 64;
    l.y = 146;
    l.angle = 90;
    l.length = 106;
    l.width = 62;
    l.lobes = 3;
    l.lobeDepth = 0.22;
    l.bend = 0.03;
    l.seed = 4242;
    Field leaf = m([&](cairo_t* cr) {
        leafPath(cr, l);
        cairo_fill(cr);
    });
    Field dome = pillow(leaf, 26 * s);
    Field veins = blur(m([&](cairo_t* cr) { leafVeins(cr, l, 3.2); }), 1.2f * s);
    // The veins are cut into the dome by up to 4.5 and darkened as well, so they show even where
    // the light is flat.
    r.paint(
        leaf, [&](int x, int y) { return 6 + 10 * dome.at(x, y) - 4.5f * veins.at(x, y); },
        [&](int x, int y) { return woodAt(float(x) / s, float(y) / s, kCarving) * (1.05f - 0.25f * veins.at(x, y)); },
        Material{0.35f, 22, 0});
    // a brass boss where the rod meets the leaf
    Field boss = m([](cairo_t* cr) {
        cairo_arc(cr, 64, 160, 6.5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    Field bossDome = pillow(boss, 6 * s);
    r.paint(
        boss, [&](int x, int y) { return 16 + 5 * bossDome.at(x, y); }, [](int, int) { return hex(0xa8823a); },
        Material{0.9f, 36, 1});
    Relief::Lighting L;
    L.ambient = 0.34f;
    L.ao = 0.08f;
    L.shadow = 0.5f;
    L.shadowReach = 10;
    L.heightTint = 0.02f;
    L.tintRef = 10;
    return downsample(r.render(L), S);
}

// A hand pointing left, drawn by `outline` in picture pixels; ivory with a bevel and a drop shadow.
Image renderIvoryHand(int k, int W, int H, double shadowDx, double shadowDy,
                      const std::function<void(cairo_t*)>& outline)
{
    const int S = 8;
    const int s = S * k;
    Relief r(W, H, s);
    // The outline has to do its own filling, as minuteHand and hourHand do; a function that leaves
    // just a path would not work in the same way as their piercings.
    Field m = shapeMask(W, H, s, outline);
    Field dome = pillow(m, 1.6f * s);
    r.paint(
        m, [&](int x, int y) { return 1 + 1.6f * dome.at(x, y); },
        [&](int x, int y) {
            float fx = float(x) / s;
            // The noise changes ten times faster in y than in x, so the streaks run along the hand
            // as ivory grain would.
            float grain = 0.03f * noise2(fx * 0.6f, float(y) / s * 6, 77);
            return mix(hex(0xf2e6c8), hex(0xd8c49a), clamp01(fx / float(W)) * 0.5f) * (1 + grain);
        },
        Material{0.55f, 30, 0});
    Relief::Lighting L;
    L.ambient = 0.55f;
    L.diffuse = 0.6f;
    // The relief's own shadow and occlusion are turned off because the drop shadow is made
    // separately below and would otherwise be doubled.
    L.shadow = 0;
    L.ao = 0;
    Image hand = downsample(r.render(L), S);
    // soft drop shadow
    Field sh = downsample(m, S);
    Image out(W * k, H * k);
    Field shifted(W * k, H * k);
    for (int y = 0; y < H * k; ++y)
        for (int x = 0; x < W * k; ++x)
            shifted.at(x, y) =
                sh.sample(float(x) + 0.5f - float(shadowDx * k), float(y) + 0.5f - float(shadowDy * k));
    shifted = blur(shifted, 1.1f * k);
    for (int y = 0; y < H * k; ++y)
        for (int x = 0; x < W * k; ++x) {
            float a = shifted.at(x, y) * 0.5f;
            float* q = out.at(x, y);
            // Just alpha is written, so the shadow is black on condition that a new Image starts
            // with zero colours. Half strength is the most it reaches, and the hand is laid over
            // it afterwards.
            q[3] = a;
        }
    out.overImage(hand);
    return out;
}

void minuteHand(cairo_t* cr)
{
    // The point (px, py) is the pivot in picture pixels. The tip lies 54.1 to its left, and the
    // tail and counterweight lie to its right.
    const double py = 9.3, px = 54.7;
    // blade from the tip to the pivot
    cairo_move_to(cr, 0.6, py);
    cairo_curve_to(cr, 6, py - 0.6, 12, py - 1.0, 16, py - 1.1);
    cairo_line_to(cr, 16, py + 1.1);
    cairo_curve_to(cr, 12, py + 1.0, 6, py + 0.6, 0.6, py);
    cairo_close_path(cr);
    // ornamental lozenge with an open heart
    cairo_move_to(cr, 14, py);
    cairo_curve_to(cr, 17, py - 4.2, 22, py - 4.4, 24, py - 1.4);
    cairo_line_to(cr, 24, py + 1.4);
    cairo_curve_to(cr, 22, py + 4.4, 17, py + 4.2, 14, py);
    cairo_close_path(cr);
    cairo_move_to(cr, 23, py - 1.3);
    cairo_curve_to(cr, 34, py - 1.6, 44, py - 1.9, px - 2, py - 2.2);
    cairo_line_to(cr, px - 2, py + 2.2);
    cairo_curve_to(cr, 44, py + 1.9, 34, py + 1.6, 23, py + 1.3);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, 3.8, 0, 2 * M_PI);
    // tail with a round counterweight
    cairo_move_to(cr, px + 2, py - 1.3);
    cairo_line_to(cr, px + 6, py - 1.0);
    cairo_line_to(cr, px + 6, py + 1.0);
    cairo_line_to(cr, px + 2, py + 1.3);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, px + 7, py, 2.0, 0, 2 * M_PI);
    // The blade, lozenge, shaft and hub overlap and are filled together. Under the winding rule
    // overlaps stay solid because all the outlines run the same way round; an outline drawn in
    // reverse would cut a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // piercings
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 16.3, py);
    cairo_curve_to(cr, 18, py - 2.2, 20.5, py - 2.2, 21.6, py - 0.6);
    cairo_line_to(cr, 21.6, py + 0.6);
    cairo_curve_to(cr, 20.5, py + 2.2, 18, py + 2.2, 16.3, py);
    cairo_close_path(cr);
    cairo_arc(cr, px, py, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void hourHand(cairo_t* cr)
{
    // Built like minuteHand, with its own pivot. The tip is 37.4 to the left of it, and the
    // counterweight's centre is 11 to the right.
    const double py = 7.6, px = 37.9;
    // spade tip
    cairo_move_to(cr, 0.5, py);
    cairo_curve_to(cr, 3, py - 1.5, 6, py - 4.6, 9.5, py - 4.4);
    cairo_curve_to(cr, 12.5, py - 4.2, 13.5, py - 1.5, 13, py - 1.0);
    cairo_line_to(cr, 13, py + 1.0);
    cairo_curve_to(cr, 13.5, py + 1.5, 12.5, py + 4.2, 9.5, py + 4.4);
    cairo_curve_to(cr, 6, py + 4.6, 3, py + 1.5, 0.5, py);
    cairo_close_path(cr);
    cairo_move_to(cr, 12, py - 1.2);
    cairo_curve_to(cr, 20, py - 1.5, 28, py - 2.0, px - 2, py - 2.4);
    cairo_line_to(cr, px - 2, py + 2.4);
    cairo_curve_to(cr, 28, py + 2.0, 20, py + 1.5, 12, py + 1.2);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, 4.4, 0, 2 * M_PI);
    cairo_move_to(cr, px + 3, py - 1.6);
    cairo_line_to(cr, px + 10, py - 1.2);
    cairo_line_to(cr, px + 10, py + 1.2);
    cairo_line_to(cr, px + 3, py + 1.6);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, px + 11, py, 2.1, 0, 2 * M_PI);
    cairo_fill(cr);
    // The spade's opening and the pivot hole are cleared in one fill after the solid parts are in
    // place.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 4.5, py);
    cairo_curve_to(cr, 6.5, py - 2.4, 9.5, py - 2.6, 10.8, py - 0.6);
    cairo_line_to(cr, 10.8, py + 0.6);
    cairo_curve_to(cr, 9.5, py + 2.6, 6.5, py + 2.4, 4.5, py);
    cairo_close_path(cr);
    cairo_arc(cr, px, py, 1.4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

Image renderCap()
{
    const int S = 8;
    Canvas c(16, 16, S);
    cairo_t* cr = c.cr();
    // shadow ring
    cairo_pattern_t* sh = cairo_pattern_create_radial(8.6, 8.8, 4, 8.6, 8.8, 7.8);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, 0);
    cairo_set_source(cr, sh);
    cairo_arc(cr, 8.6, 8.8, 7.8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_pattern_t* g = cairo_pattern_create_radial(6.2, 5.8, 0.3, 8, 8, 6.3);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.97, 0.80);
    cairo_pattern_add_color_stop_rgb(g, 0.18, 0.96, 0.80, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.72, 0.52, 0.17);
    cairo_pattern_add_color_stop_rgb(g, 0.85, 0.45, 0.30, 0.08);
    // The gold gets lighter again at the very edge, after its darkest stop at 0.85. This gives the
    // cap a reflected rim and rounds it off.
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.45, 0.16);
    cairo_set_source(cr, g);
    cairo_arc(cr, 8, 8, 6.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return downsample(c.image(), S);
}

// The bird at the open door of a case k times the catalogue's size, cut out softly.
Image birdAtDoor(const Image& openCase, int k)
{
    Image bird(64 * k, 64 * k);
    // Drawn in the case's coordinates and shifted so that the crop's corner becomes the origin. It
    // is built 4 times finer than the crop, and the reduction by 4 below leaves the factor k.
    Field keep = shapeMask(64, 64, 4 * k, [](cairo_t* cr) {
        cairo_translate(cr, -geo::kBirdDoorX, -geo::kBirdDoorY);
        // Grown by 3.5 on the left, the cut-out begins at x 244 and so takes in the open beak,
        // whose tip at 244.5 reaches past the opening. The rectangle below adds the swung door,
        // from 273.5 to 292.5.
        doorArch(cr, kDoorX0 - 3.5, kDoorY0 - 3.5, kDoorX1 + 3.5, kDoorY1 + 2);
        cairo_fill(cr);
        cairo_rectangle(cr, kDoorX1, kDoorY0 - 3, 19, kDoorY1 - kDoorY0 + 9);
        cairo_fill(cr);
    });
    keep = blur(downsample(keep, 4), 0.7f * k);
    for (int y = 0; y < 64 * k; ++y)
        for (int x = 0; x < 64 * k; ++x) {
            // The case passed in must be at the same k, since the crop's corner is scaled by it;
            // no bounds are checked here.
            const float* s = openCase.at(x + geo::kBirdDoorX * k, y + geo::kBirdDoorY * k);
            // The gain of 1.25 makes coverage of 0.8 and above fully solid, so the blur softens
            // the rim without thinning the middle. Scaling all four channels by a keeps the pixel
            // premultiplied.
            float a = clamp01(keep.at(x, y) * 1.25f);
            float* q = bird.at(x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = s[c] * a;
        }
    return bird;
}

Pixels caseMask(const Field& cover)
{
    Field mask(cover.w, cover.h);
    // Inverts the coverage: solid case becomes 0 and empty surroundings 1, with the soft edge in
    // between. The clamp guards against slight overshoot from the reduction.
    for (size_t i = 0; i < mask.v.size(); ++i)
        mask.v[i] = 1 - clamp01(cover.v[i]);
    return greyFrom(mask);
}

}  // namespace

void MakeBirdClock(Catalogue& cat)
{
    CaseRender closed = renderCase(Door::kClosed, kS, {kS})[0];
    cat.png[100] = paletteFrom(closed.image, 0.4f);
    cat.png[107] = caseMask(closed.cover);
    // The open case serves the cut-out alone and is not stored. It is drawn from the same seeds as
    // the closed one, so the leaves around the doorway line up when the bird is shown over it.
    cat.png[101] = rgbaFrom(birdAtDoor(renderCase(Door::kOpen, kS, {kS})[0].image, 1));
    cat.png[102] = paletteFrom(renderPendulum(1), 0.6f);
    cat.png[103] = rgbaFrom(renderIvoryHand(1, 64, 32, 1.6, 3.2, minuteHand));
    cat.png[104] = rgbaFrom(renderIvoryHand(1, 64, 16, 1.0, 1.6, hourHand));
    cat.png[105] = rgbaFrom(renderCap());

    std::vector<int> reductions;
    for (int k : kLargerSizes)
        reductions.push_back(kLargeBuild / k);
    // Each door state is painted and lit once at the large size, and all reductions are taken from
    // that one render, so adding a size costs little more than another reduction. Pendulum and
    // hands are drawn anew for each k.
    std::vector<CaseRender> closedLarge = renderCase(Door::kClosed, kLargeBuild, reductions);
    std::vector<CaseRender> openLarge = renderCase(Door::kOpen, kLargeBuild, reductions);
    for (size_t i = 0; i < reductions.size(); ++i) {
        const int k = kLargerSizes[i];
        cat.png[LargerId(100, k)] = paletteFrom(closedLarge[i].image, 0.4f);
        cat.png[LargerId(107, k)] = caseMask(closedLarge[i].cover);
        cat.png[LargerId(101, k)] = rgbaFrom(birdAtDoor(openLarge[i].image, k));
        cat.png[LargerId(102, k)] = paletteFrom(renderPendulum(k), 0.6f);
        cat.png[LargerId(103, k)] = rgbaFrom(renderIvoryHand(k, 64, 32, 1.6, 3.2, minuteHand));
        cat.png[LargerId(104, k)] = rgbaFrom(renderIvoryHand(k, 64, 16, 1.0, 1.6, hourHand));
    }
}

}  // namespace art
