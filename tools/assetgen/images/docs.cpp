// The pictures for the documentation: the three clocks composed the way they are drawn, at
// 10:08:30, and a contact sheet of every picture. With VANTREL_ART_DEBUG set to a folder,
// also the composed clocks with their swing and hands boxes, at twice the size.
#include "images/compose.h"
#include "images/pictures.h"
#include "images/pixel_convert.h"

#include <cstdlib>
#include <cstring>

namespace art {

namespace {

// The three composed clocks share this one time, so their hands agree. Each clock turns it into
// angles at 6 degrees a minute and 30 an hour, plus the part already run: at 10:08:30 the minute
// hand stands 48 + 3 = 51 degrees past twelve and the hour hand 300 + 4 = 304. The hour hand
// leaves out the seconds.
const int kHour = 10, kMinute = 8, kSecond = 30;

void banner(Frame& f, const Catalogue& cat)
{
    f.quad(Texture::from(cat.png.at(106), false), 132, 54, Affine::translate(5, 420), Blend::kAlpha);
}

using A = Affine;

// Draws back to front, and the order carries the effect: the pendulum goes down first, the mask
// blackens it wherever the case will stand, and the case is then added onto that black. Where the
// mask is white the case picture must be black, or it would brighten the pendulum. Banner, bird
// and hands come last, so they lie over the case.
void composeBird(Frame& f, const Catalogue& cat, float s, bool birdOut)
{
    // The innermost step acts first: the 72-wide picture is shifted to put its top middle on the
    // origin, turned, then moved to the pivot at (320, 320). A swing of 0.59 gives 7.08 degrees.
    A piv = A::translate(320, 320).then(A::rotate(12.0 * s)).then(A::translate(-36, 0));
    f.quad(Texture::from(cat.png.at(102), false), 72, 144, piv, Blend::kOpaque);
    A cas = A::translate(64.5, -46);
    f.quad(Texture::from(cat.png.at(107), false), 512, 512, cas, Blend::kMultiply);
    f.quad(Texture::from(cat.png.at(100), false), 512, 512, cas, Blend::kAdd);
    banner(f, cat);
    if (birdOut)
        f.quad(Texture::from(cat.png.at(101), true), 64, 64, A::translate(307.5, 137), Blend::kAlpha);
    // The hand pictures point left when unturned, so a quarter turn clockwise brings them to
    // twelve. Here the hour hand turns by 300 + 90 + 4 = 394 degrees, which is the same as 34.
    double hour = kHour * 30 + 90 + kMinute / 2.0, minute = kMinute * 6 + 90 + kSecond / 10.0;
    f.quad(Texture::from(cat.png.at(104), true), 51, 12.7,
           A::translate(323, 235).then(A::rotate(hour)).then(A::translate(-30.2, -6)), Blend::kAlpha);
    f.quad(Texture::from(cat.png.at(103), true), 48, 24,
           A::translate(323, 235).then(A::rotate(minute)).then(A::translate(-41, -7)), Blend::kAlpha);
    f.quad(Texture::from(cat.png.at(105), true), 8, 8, A::translate(319, 231), Blend::kAlpha);
}

// The bob: a sphere of 4 slices and 4 stacks, flattened and turned as the clock draws it.
void westBob(Frame& f, const Texture& tex, const A& pivot, float s)
{
    // With so few slices and stacks the flattened outline is a regular octagon, with corners 35
    // units from its middle. Turning it by 112.5 degrees, which is 90 + 22.5, leaves flat sides at
    // top and bottom instead of corners.
    const int slices = 4, stacks = 4;
    const double radius = 35;
    auto vertex = [&](int i, int j, double& x, double& y) {
        // The modulo makes slice 4 land exactly on slice 0, closing the seam, while the texture
        // coordinate still uses the unwrapped index and so runs on across the whole picture. At
        // both poles the ring radius is forced to 0, because sin(pi) in floating point is not
        // quite zero.
        double th = 2 * M_PI * (i % slices) / slices, rho = M_PI * j / stacks;
        double sr = (j == 0 || j == stacks) ? 0 : radius * std::sin(rho);
        double vx = sr * std::sin(th), vy = sr * std::cos(th), vz = radius * std::cos(rho);
        // rotate 90 about y: (x, y, z) -> (z, y, -x); then 112.5 about z; z is dropped
        (void)vx;
        // After the quarter turn the sphere's old z axis runs across the canvas and its old x
        // becomes depth, so vx has no effect on the result.
        double ax = vz, ay = vy;
        double r = 112.5 * M_PI / 180;
        double bx = ax * std::cos(r) - ay * std::sin(r), by = ax * std::sin(r) + ay * std::cos(r);
        pivot.then(A::translate(0, 195)).apply(bx, by, x, y);
    };
    // Slices 2 and 3 cover the same canvas area as 0 and 1, since only depth tells them apart. No
    // depth is passed on, so the order of the loops matters.
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            Frame::Vtx q[4];
            // The corners go in a zigzag, so the two triangles below share the edge from q[1] to
            // q[2]. In the first and last stack two corners meet at the pole and one of the
            // triangles has no area.
            int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j + 1, j, j + 1, j};
            for (int k = 0; k < 4; ++k) {
                vertex(ii[k], jj[k], q[k].x, q[k].y);
                // The picture slides sideways with the swing, by 0.02 of its width at full swing.
                // At 0.59 the first edge has s = 1.0118, so coordinates go slightly beyond 0..1.
                q[k].s = 1 - double(ii[k]) / slices + 0.02 * s;
                q[k].t = 1 - double(jj[k]) / stacks;
            }
            f.triangle(tex, q[0], q[1], q[2]);
            f.triangle(tex, q[2], q[1], q[3]);
        }
}

// Layers the parts as the bird clock does: rod and bob first, then the mask to clear room for the
// case, then the case added on top. The bob follows the rod because it overlaps the rod's lower
// end: the rod stops 175 units below the pivot and the bob's middle is at 195.
void composeWest(Frame& f, const Catalogue& cat, float s)
{
    A pivot = A::translate(320, 165).then(A::rotate(4.0 * s));
    // The rod: a strip of the case picture, darkened and tinted blue.
    Texture caseTex = Texture::from(cat.png.at(134), false);
    {
        Texture rod;
        rod.w = 16;
        rod.h = 175;
        rod.rgba.resize(size_t(rod.w) * rod.h * 4);
        for (int y = 0; y < rod.h; ++y)
            for (int x = 0; x < rod.w; ++x) {
                // Samples at texel centres from the strip x 12.8 to 25.6, y 256 to 409.6 of the
                // case picture; column 0 reads x = 13.2. CheckCatalogue tests this same strip for
                // plain wood, so the two ranges must change together.
                float px = 12.8f + (x + 0.5f) / 16 * 12.8f, py = 256 + (y + 0.5f) / 175 * 153.6f;
                float c[4];
                caseTex.sample(px / caseTex.w, py / caseTex.h, c);
                std::memcpy(&rod.rgba[(size_t(y) * rod.w + x) * 4], c, sizeof c);
            }
        f.quad(rod, 16, 175, pivot.then(A::translate(-8, 0)), Blend::kOpaque, rgb(0.25f, 0.25f, 0.3f));
    }
    westBob(f, Texture::from(cat.png.at(131), false), pivot, s);
    A cas = A::translate(192, -12);
    f.quad(Texture::from(cat.png.at(133), false), 256, 512, cas, Blend::kMultiply);
    f.quad(caseTex, 256, 512, cas, Blend::kAdd);
    banner(f, cat);
    // These hand pictures point right when unturned, hence minus 90 where the bird clock has plus
    // 90: the minute hand gets 48 - 90 + 3 = -39 degrees. Both hands use one picture, stretched to
    // 45 or 65 units long.
    double hour = kHour * 30 - 90 + kMinute / 2.0, minute = kMinute * 6 - 90 + kSecond / 10.0;
    Texture hand = Texture::from(cat.png.at(132), true);
    f.quad(hand, 45, 14, A::translate(319, 162).then(A::rotate(hour)).then(A::translate(-5, -7)), Blend::kAlpha);
    f.quad(hand, 65, 14, A::translate(319, 162).then(A::rotate(minute)).then(A::translate(-7, -7)), Blend::kAlpha);
}

// Everything hangs off the base transform, so the pivots below are in pixels of the case picture.
// The last translate of each part must name the pivot inside its own picture; CheckCatalogue uses
// the same points, (64, 64), (24, 24) and (80, 31), for its reach tests.
void composeAlarm(Frame& f, const Catalogue& cat, double headAngle)
{
    A base = A::translate(64, -16);
    f.quad(Texture::from(cat.png.at(147), false), 512, 512, base, Blend::kAlpha);
    f.quad(Texture::from(cat.png.at(144), true), 128, 128,
           base.then(A::translate(252, 203)).then(A::rotate(headAngle)).then(A::translate(-64, -64)), Blend::kAlpha);
    double hour = kHour * 30 - 90 + kMinute / 2.0, minute = kMinute * 6 - 90 + kSecond / 10.0;
    f.quad(Texture::from(cat.png.at(145), true), 128, 64,
           base.then(A::translate(249, 279)).then(A::rotate(hour)).then(A::translate(-24, -24)), Blend::kAlpha);
    f.quad(Texture::from(cat.png.at(146), true), 256, 64,
           base.then(A::translate(249, 280)).then(A::rotate(minute)).then(A::translate(-80, -31)), Blend::kAlpha);
}

bool save(const Image& im, const std::string& path) { return writePng(path, rgbFrom(im)); }

// Edges in canvas units, not a corner with a width and height.
struct Box {
    double x0, y0, x1, y1;
};

// The swing box is drawn second so that it stays visible where the two share edges, as they do on
// three sides for the bird clock.
void boxes(Frame& f, Box swing, Box hands)
{
    f.rect(hands.x0, hands.y0, hands.x1, hands.y1, rgb(0.2f, 0.6f, 1));
    f.rect(swing.x0, swing.y0, swing.x1, swing.y1, rgb(1, 0.3f, 0.3f));
}

// Paints one picture onto the sheet's cairo context at (x, y), with its label below.
void sheetItem(cairo_t* cr, const Pixels& px, double x, double y, double scale, const std::string& label)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < px.h; ++yy)
        for (int xx = 0; xx < px.w; ++xx) {
            uint8_t c[4];
            px.rgba(xx, yy, c);
            uint32_t a = c[3];
            // Cairo's ARGB32 holds each pixel as a native 32-bit word with colour already
            // multiplied by alpha: a channel of 200 at alpha 128 is stored as 100.
            uint32_t v = (a << 24) | ((c[0] * a / 255) << 16) | ((c[1] * a / 255) << 8) | (c[2] * a / 255);
            reinterpret_cast<uint32_t*>(d + size_t(yy) * stride)[xx] = v;
        }
    // Cairo must be told that the pixels were written directly, or it may paint from stale
    // contents.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set once the surface has
    // been made the source.
    cairo_pattern_set_filter(cairo_get_source(cr), scale >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    setFont(cr, kSans, 13);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    textPath(cr, label, x, y + px.h * scale + 6, 0, 0);
    cairo_fill(cr);
}

// Looks each index up in the palette. The buffer has room for exactly 79 x 94 indices, and more
// would write past its end.
Pixels bmpPixels(const Catalogue& cat)
{
    Pixels p;
    p.w = 79;
    p.h = 94;
    p.kind = kRgb;
    p.data.resize(size_t(p.w) * p.h * 3);
    for (size_t i = 0; i < cat.aboutIndices.size(); ++i)
        std::memcpy(&p.data[i * 3], &cat.aboutPalette[size_t(cat.aboutIndices[i]) * 3], 3);
    return p;
}

Pixels iconPixels(const IconImage& ii)
{
    Pixels p;
    p.w = p.h = ii.size;
    p.kind = kRgba;
    p.data.resize(size_t(ii.size) * ii.size * 4);
    for (int i = 0; i < ii.size * ii.size; ++i) {
        // Images of 24 bits carry their colours directly; the others go through the palette.
        const uint8_t* c = ii.bpp == 24 ? &ii.pixels[size_t(i) * 3] : &ii.palette[size_t(ii.pixels[size_t(i)]) * 3];
        std::memcpy(&p.data[size_t(i) * 4], c, 3);
        p.data[size_t(i) * 4 + 3] = ii.transparent[size_t(i)] ? 0 : 255;
    }
    return p;
}

// Every id listed must be in the catalogue, since at() throws for a missing one.
bool contactSheet(const Catalogue& cat, const std::string& path)
{
    const int W = 1720, H = 1400;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.42, 0.42, 0.43);
    cairo_paint(cr);
    struct Item {
        int id;
        double x, y, scale;
    };
    const Item items[] = {
        {100, 20, 20, 1}, {107, 552, 20, 1}, {147, 1084, 20, 1},
        {134, 20, 580, 1}, {133, 296, 580, 1}, {102, 572, 580, 1}, {106, 720, 580, 1}, {131, 960, 580, 2},
        {101, 1100, 580, 2}, {105, 1250, 580, 4}, {144, 1340, 580, 1}, {145, 1490, 580, 1},
        {103, 720, 720, 2}, {104, 880, 720, 2}, {132, 1040, 720, 2}, {146, 1340, 740, 1},
    };
    for (const Item& it : items)
        sheetItem(cr, cat.png.at(it.id), it.x, it.y, it.scale,
                  std::to_string(it.id) + (it.scale > 1 ? " (x" + std::to_string(int(it.scale)) + ")" : ""));
    sheetItem(cr, bmpPixels(cat), 720, 860, 2, "about.bmp (x2)");
    double x = 920;
    for (size_t i = 0; i < cat.icon.size(); ++i) {
        const IconImage& ii = cat.icon[i];
        sheetItem(cr, iconPixels(ii), x, 860, 2, std::to_string(ii.bpp) + "b");
        // Twice the image size plus a gap of 14, so a 48-pixel image moves the next one 110 to the
        // right.
        x += ii.size * 2 + 14;
    }
    setFont(cr, kSans, 13);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    textPath(cr, "vantrel.ico: 48, 32 and 16 pixels at 4, 8 and 24 bits (x2)", 920, 1000, 0, 0);
    cairo_fill(cr);
    cairo_surface_flush(s);
    Image im(W, H);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < H; ++y)
        for (int xx = 0; xx < W; ++xx) {
            // The sheet began with an opaque fill, so alpha is full throughout and the
            // premultiplied values are already the plain colours.
            uint32_t v = reinterpret_cast<uint32_t*>(d + size_t(y) * stride)[xx];
            float* q = im.at(xx, y);
            q[0] = ((v >> 16) & 255) / 255.f;
            q[1] = ((v >> 8) & 255) / 255.f;
            q[2] = (v & 255) / 255.f;
            q[3] = 1;
        }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return save(im, path);
}

}  // namespace

// Stops at the first documentation picture that cannot be saved. The debug pictures do not affect
// the result.
bool WriteDocs(const Catalogue& cat, const std::string& docsDir)
{
    const float swing = 0.59f;  // the pendulum a little left of its middle
    {
        Frame f(1);
        composeBird(f, cat, swing, true);
        if (!save(f.image(), docsDir + "/bird-clock-composed.png"))
            return false;
    }
    {
        Frame f(1);
        composeWest(f, cat, swing);
        if (!save(f.image(), docsDir + "/westminster-composed.png"))
            return false;
    }
    {
        Frame f(1);
        composeAlarm(f, cat, 10);
        if (!save(f.image(), docsDir + "/alarm-clock-composed.png"))
            return false;
    }
    if (!contactSheet(cat, docsDir + "/images.png"))
        return false;

    const char* dbg = std::getenv("VANTREL_ART_DEBUG");
    if (dbg && *dbg) {
        std::string d = dbg;
        for (float s : {-1.f, 0.f, 1.f}) {
            // Positive angles turn clockwise on the canvas, which carries a pendulum hanging below
            // its pivot to the left.
            std::string tag = s < 0 ? "right" : (s > 0 ? "left" : "mid");
            Frame b(2);
            composeBird(b, cat, s, true);
            boxes(b, {270, 370, 370, 470}, {270, 130, 370, 470});
            save(b.image(), d + "/bird-" + tag + ".png");
            Frame w(2);
            composeWest(w, cat, s);
            // The swing box is the glass area tested in CheckCatalogue, x 78 to 178 and y 272 to
            // 412, moved by the case's offset of (192, -12).
            boxes(w, {270, 260, 370, 400}, {260, 100, 380, 400});
            save(w.image(), d + "/west-" + tag + ".png");
            Frame a(2);
            composeAlarm(a, cat, s * 10);
            // Likewise the head's box is its tested reach, -64 to 60 across and -38 to 62 down,
            // around the pivot at canvas (316, 187).
            boxes(a, {252, 149, 376, 249}, {180, 130, 450, 400});
            save(a.image(), d + "/alarm-" + tag + ".png");
        }
    }
    return true;
}

}  // namespace art
