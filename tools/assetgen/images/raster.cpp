/*
 * Turns vector drawings and noise into float pixels, reworks them and converts the result to
 * bytes. A drawing goes through a Canvas at a multiple of the final resolution, is copied out as a
 * Field or Image, and is then usually shaded, blurred or averaged down before toRgba8 or toRgb8
 * rounds it. Colour stays premultiplied by alpha up to that last step, which is what lets
 * blurring, averaging and compositing treat all four channels alike. The one piece of changing
 * shared state is the font flag: setFont raises it and fontsOk reports it, so it tells something
 * only after the text has been drawn.
 */
#include "images/raster.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace art {

const float kLight[3] = {-0.52f, -0.62f, 0.59f};

float Field::sample(float x, float y) const
{
    // Moves pixel centres onto whole numbers: x = 1.5 becomes 1.0 and reads pixel 1 alone, x = 2.0
    // becomes 1.5 and mixes pixels 1 and 2 equally. Near the border floor gives -1 for x = 0.2,
    // and clampAt turns both neighbours into pixel 0.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float a = clampAt(x0, y0), b = clampAt(x0 + 1, y0), c = clampAt(x0, y0 + 1), d = clampAt(x0 + 1, y0 + 1);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// The source may hang over any edge, and the parts outside are skipped. Its colour is already
// multiplied by alpha, so it is added as it is: (0.5, 0, 0, 0.5) over opaque white gives (1, 0.5,
// 0.5, 1).
void Image::overImage(const Image& src, int dx, int dy)
{
    for (int y = 0; y < src.h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h)
            continue;
        for (int x = 0; x < src.w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w)
                continue;
            const float* s = src.at(x, y);
            float* q = at(tx, ty);
            float k = 1 - s[3];
            for (int i = 0; i < 4; ++i)
                q[i] = s[i] + q[i] * k;
        }
    }
}

Field Image::alpha() const
{
    Field f(w, h);
    for (size_t i = 0; i < f.v.size(); ++i)
        f.v[i] = p[i * 4 + 3];
    return f;
}

// Unsigned arithmetic wraps by definition, so negative coordinates are fine and a given x, y and
// seed yield the same value on every run. Changing a constant changes all the noise built on it.
uint32_t hashu(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u + 0x9e3779b9u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    h *= 2654435769u;
    return h ^ (h >> 15);
}

// Dropping 8 bits leaves 24, which a float holds exactly. The largest result is 16777215 /
// 16777216; with all 32 bits, rounding could reach 1.
float hashf(int x, int y, uint32_t seed) { return (hashu(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

float noise2(float x, float y, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // The fade curve has zero slope and zero curvature at 0 and 1, so neighbouring cells join
    // without visible creases; halfway it gives 0.5.
    float ux = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    float uy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    float a = hashf(ix, iy, seed), b = hashf(ix + 1, iy, seed);
    float c = hashf(ix, iy + 1, seed), d = hashf(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, ux), lerp(c, d, ux), uy) * 2 - 1;
}

// Sums layers of noise2, each with its own seed and gain times the weight of the one before, then
// divides by the total weight to stay in range: three octaves at gain 0.5 are divided by 1.75. At
// least one octave is needed, or the divisor is 0.
float fbm(float x, float y, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise2(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        amp *= gain;
        // rotate a little between octaves to hide the lattice
        float nx = x * 1.6f + y * 1.2f + 17.3f, ny = -x * 1.2f + y * 1.6f + 5.1f;
        // Both new coordinates are computed from the old pair before either is replaced. The
        // matrix turns by about 37 degrees and scales by sqrt(1.6 * 1.6 + 1.2 * 1.2) = 2, so each
        // octave is twice as fine.
        x = nx;
        y = ny;
    }
    return sum / norm;
}

namespace {

// Keeps a running sum over 2r + 1 samples, so the cost does not depend on r. Border samples repeat
// beyond the ends. dst must not overlap src, because samples behind the current one are still read
// to be subtracted.
void boxBlur1(const float* src, float* dst, int n, int r)
{
    if (r <= 0) {
        std::copy(src, src + n, dst);
        return;
    }
    float inv = 1.0f / (2 * r + 1);
    double acc = 0;
    for (int i = -r; i <= r; ++i)
        acc += src[std::clamp(i, 0, n - 1)];
    // With r = 1 and {3, 6, 9} the sum starts as 3 + 3 + 6 = 12 and gives 4; adding 9 and dropping
    // 3 gives 18 and 6, then 24 and 8.
    for (int i = 0; i < n; ++i) {
        dst[i] = float(acc * inv);
        int out = std::clamp(i - r, 0, n - 1), in = std::clamp(i + r + 1, 0, n - 1);
        acc += src[in] - src[out];
    }
}

// boxBlur1 down every column of a w by h plane, all columns side by side, so that the plane is
// read row after row: walking a large plane column by column misses the cache at every pixel.
// Each column sees the same sums in the same order as boxBlur1 gives it, to the bit.
void boxBlurColumns(const float* src, float* dst, int w, int h, int r)
{
    if (r <= 0) {
        std::copy(src, src + size_t(w) * h, dst);
        return;
    }
    float inv = 1.0f / (2 * r + 1);
    // One running sum per column. The double type, and the difference taken in float before it is
    // added, must match boxBlur1 for the results to stay identical.
    std::vector<double> acc(w, 0.0);
    for (int i = -r; i <= r; ++i) {
        const float* row = src + size_t(std::clamp(i, 0, h - 1)) * w;
        for (int x = 0; x < w; ++x)
            acc[x] += row[x];
    }
    for (int i = 0; i < h; ++i) {
        const float* out = src + size_t(std::clamp(i - r, 0, h - 1)) * w;
        const float* in = src + size_t(std::clamp(i + r + 1, 0, h - 1)) * w;
        float* row = dst + size_t(i) * w;
        for (int x = 0; x < w; ++x) {
            row[x] = float(acc[x] * inv);
            acc[x] += in[x] - out[x];
        }
    }
}

// Three box passes per axis approximate a Gaussian.
void blurPlane(float* data, int w, int h, int stride, float sigma)
{
    if (sigma <= 0.05f)
        return;
    // This is the box width whose three passes have the variance of the Gaussian, and r is the
    // nearest whole radius. Sigma 2 gives sqrt(17) = 4.12 and r = 2, a box of 5. Below a sigma of
    // about 0.87 r is 0 and the plane comes back unchanged.
    float ideal = std::sqrt(12.f * sigma * sigma / 3 + 1);
    int r = std::max(0, int(std::floor((ideal - 1) / 2 + 0.5f)));
    const size_t n = size_t(w) * h;
    std::vector<float> plane(n), across(n);
    // Gathers one channel into a dense plane; for an Image the stride is 4 and data points at the
    // channel's first value.
    for (size_t i = 0; i < n; ++i)
        plane[i] = data[i * stride];
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from plane to across and columns from across back to plane, so each pass ends
        // with its result in plane, ready for the next.
        for (int y = 0; y < h; ++y)
            boxBlur1(plane.data() + size_t(y) * w, across.data() + size_t(y) * w, w, r);
        boxBlurColumns(across.data(), plane.data(), w, h, r);
    }
    for (size_t i = 0; i < n; ++i)
        data[i * stride] = plane[i];
}

}  // namespace

Field blur(const Field& f, float sigma)
{
    Field o = f;
    blurPlane(o.v.data(), o.w, o.h, 1, sigma);
    return o;
}

// Blurring the channels separately is right only because they are premultiplied: clear pixels add
// no colour, and dividing by the blurred alpha recovers the hue.
Image blur(const Image& im, float sigma)
{
    Image o = im;
    for (int c = 0; c < 4; ++c)
        blurPlane(o.p.data() + c, o.w, o.h, 4, sigma);
    return o;
}

// Averages blocks of s by s pixels. Columns and rows that do not fill a block are dropped: a width
// of 10 with s = 4 gives 2.
Field downsample(const Field& f, int s)
{
    Field o(f.w / s, f.h / s);
    float k = 1.0f / (s * s);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            float acc = 0;
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i)
                    acc += f.at(x * s + i, y * s + j);
            o.at(x, y) = acc * k;
        }
    return o;
}

// Premultiplied input weights colour by coverage: one opaque red pixel among three clear ones
// gives (0.25, 0, 0, 0.25), still pure red once divided by alpha.
Image downsample(const Image& im, int s)
{
    Image o(im.w / s, im.h / s);
    float k = 1.0f / (s * s);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i) {
                    const float* q = im.at(x * s + i, y * s + j);
                    for (int c = 0; c < 4; ++c)
                        acc[c] += q[c];
                }
            float* d = o.at(x, y);
            for (int c = 0; c < 4; ++c)
                d[c] = acc[c] * k;
        }
    return o;
}

Field scaleField(const Field& f, float k)
{
    Field o = f;
    for (float& v : o.v)
        v *= k;
    return o;
}

Canvas::Canvas(int w, int h, double s)
    : m_W(int(std::lround(w * s))), m_H(int(std::lround(h * s)))
{
    m_surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_W, m_H);
    m_cr = cairo_create(m_surf);
    // Set once here, so that callers draw in picture pixels; a caller's own scale multiplies with
    // it.
    cairo_scale(m_cr, s, s);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surf);
}

Field Canvas::alpha() const
{
    // Cairo may hold back drawing, so the surface is flushed before its memory is read. The stride
    // is in bytes and can exceed four times the width, hence the step row by row.
    cairo_surface_flush(m_surf);
    Field f(m_W, m_H);
    const unsigned char* d = cairo_image_surface_get_data(m_surf);
    int stride = cairo_image_surface_get_stride(m_surf);
    for (int y = 0; y < m_H; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + size_t(y) * stride);
        for (int x = 0; x < m_W; ++x)
            f.at(x, y) = (row[x] >> 24) / 255.f;
    }
    return f;
}

// Each pixel is a 32-bit word in native byte order with alpha on top, so shifts work on any
// machine. Cairo stores premultiplied colour, just as Image does, and no division is needed.
Image Canvas::image() const
{
    cairo_surface_flush(m_surf);
    Image im(m_W, m_H);
    const unsigned char* d = cairo_image_surface_get_data(m_surf);
    int stride = cairo_image_surface_get_stride(m_surf);
    for (int y = 0; y < m_H; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + size_t(y) * stride);
        for (int x = 0; x < m_W; ++x) {
            uint32_t v = row[x];
            float* q = im.at(x, y);
            q[0] = ((v >> 16) & 255) / 255.f;
            q[1] = ((v >> 8) & 255) / 255.f;
            q[2] = (v & 255) / 255.f;
            q[3] = (v >> 24) / 255.f;
        }
    }
    return im;
}

// Only alpha is read back, so draw may change the colour freely as long as it stays opaque. The
// field has the canvas size, s times w by h.
Field shapeMask(int w, int h, double s, const std::function<void(cairo_t*)>& draw)
{
    Canvas c(w, h, s);
    cairo_set_source_rgb(c.cr(), 1, 1, 1);
    draw(c.cr());
    return c.alpha();
}

Field pillow(const Field& mask, float radius)
{
    Field b = blur(mask, radius * 0.5f);
    Field o(mask.w, mask.h);
    for (size_t i = 0; i < o.v.size(); ++i) {
        // On a straight edge the blurred mask is 0.5, which maps to 0 here, and deep inside it is
        // 1. The next step bends the ramp into a quarter circle, steep at the rim and flat on top:
        // 0.5 becomes 0.87. Shapes narrower than the blur peak lower.
        float t = clamp01((b.v[i] - 0.5f) * 2.0f);
        t = std::sqrt(t * (2 - t));
        o.v[i] = t * mask.v[i];
    }
    return o;
}

Lit lightAt(const Field& hgt, int x, int y, float strength, float shininess)
{
    // Central differences give the slope, and strength exaggerates it. Height rising to the right
    // tilts the normal left, towards the light. Level ground has the normal (0, 0, 1) and a
    // diffuse value of 0.59.
    float dx = (hgt.clampAt(x + 1, y) - hgt.clampAt(x - 1, y)) * 0.5f * strength;
    float dy = (hgt.clampAt(x, y + 1) - hgt.clampAt(x, y - 1)) * 0.5f * strength;
    float nx = -dx, ny = -dy, nz = 1;
    float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
    nx *= inv;
    ny *= inv;
    nz *= inv;
    float d = nx * kLight[0] + ny * kLight[1] + nz * kLight[2];
    // The viewer looks straight down z, so light plus (0, 0, 1) is the direction halfway between
    // the two. Level ground scores 0.89 against it before the power is applied.
    float hx = kLight[0], hy = kLight[1], hz = kLight[2] + 1;
    float hl = 1.0f / std::sqrt(hx * hx + hy * hy + hz * hz);
    float sd = (nx * hx + ny * hy + nz * hz) * hl;
    Lit l;
    l.diffuse = d < 0 ? 0 : d;
    l.highlight = sd <= 0 ? 0 : std::pow(sd, shininess);
    l.nx = nx;
    l.ny = ny;
    l.nz = nz;
    return l;
}

namespace {

struct FontDesc {
    const char* family;
    cairo_font_slant_t slant;
    cairo_font_weight_t weight;
    const char* style;
};

// Indexed by FontId, so the rows must keep the order of that enum. The style is the exact name the
// font file reports, which setFont compares.
const FontDesc kFonts[] = {
    {"P052", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL, "Roman"},
    {"P052", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD, "Bold"},
    {"P052", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL, "Italic"},
    {"P052", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD, "Bold Italic"},
    {"Z003", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL, "Medium Italic"},
    {"C059", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD, "Bold"},
    {"C059", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL, "Roman"},
    {"Nimbus Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL, "Regular"},
    {"Nimbus Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD, "Bold"},
};

// Once raised it stays raised, so a single wrong font anywhere is still known at the end.
bool g_fontProblem = false;

}  // namespace

void setFont(cairo_t* cr, FontId id, double size)
{
    const FontDesc& d = kFonts[id];
    cairo_select_font_face(cr, d.family, d.slant, d.weight);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Hinting would fit outlines and advances to the pixel grid, making the lettering depend on
    // the supersampling factor.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
    bool ok = false;
    // Cairo silently substitutes a font it cannot find, so the face really loaded is compared by
    // family and style. Any other backend counts as a failure. The locked face must be unlocked on
    // every path.
    if (cairo_scaled_font_get_type(sf) == CAIRO_FONT_TYPE_FT) {
        FT_Face face = cairo_ft_scaled_font_lock_face(sf);
        if (face) {
            ok = face->family_name && std::strcmp(face->family_name, d.family) == 0 && face->style_name &&
                 std::strcmp(face->style_name, d.style) == 0;
            if (!ok)
                std::fprintf(stderr, "assetgen: font %s %s resolved to %s %s\n", d.family, d.style,
                             face->family_name ? face->family_name : "?", face->style_name ? face->style_name : "?");
            cairo_ft_scaled_font_unlock_face(sf);
        }
    }
    if (!ok) {
        if (!g_fontProblem)
            std::fprintf(stderr, "assetgen: font %s %s is missing (install fonts-urw-base35)\n", d.family, d.style);
        g_fontProblem = true;
    }
}

bool fontsOk() { return !g_fontProblem; }

void textPath(cairo_t* cr, const std::string& s, double x, double y, double ax, double ay)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Bearings lead from the text origin to the ink. With x = 100, bearing 2, width 40 and ax =
    // 0.5 the origin is 78 and the ink runs from 80 to 120.
    cairo_move_to(cr, x - e.x_bearing - e.width * ax, y - e.y_bearing - e.height * ay);
    cairo_text_path(cr, s.c_str());
}

void arcTextPath(cairo_t* cr, const std::string& s, double cx, double cy, double r, double a, bool outside)
{
    // total advance
    std::vector<double> adv;
    double total = 0;
    // Text is taken byte by byte, so it must be in single-byte characters, and no kerning is
    // applied between them.
    for (char ch : s) {
        char buf[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, buf, &e);
        adv.push_back(e.x_advance);
        total += e.x_advance;
    }
    double dir = outside ? 1 : -1;  // outside: reads clockwise along the top; inside: along the bottom
    // Backs up by half the text's angle, which is its length over the radius: 100 units at r = 50
    // span 2 radians, from -1 to 1 around a = 0, or from 1 to -1 when inside.
    double ang = a - dir * total / r / 2;
    for (size_t i = 0; i < s.size(); ++i) {
        char buf[2] = {s[i], 0};
        double mid = ang + dir * adv[i] / r / 2;
        cairo_save(cr);
        cairo_translate(cr, cx + r * std::sin(mid), cy - r * std::cos(mid));
        // Each glyph turns about the middle of its advance. The extra half turn makes letters
        // along the bottom stand upright, with their feet away from the centre. The path outlives
        // the restore, so glyphs collect in one path.
        cairo_rotate(cr, outside ? mid : mid + M_PI);
        cairo_move_to(cr, -adv[i] / 2, 0);
        cairo_text_path(cr, buf);
        cairo_restore(cr);
        ang += dir * adv[i] / r;
    }
}

std::vector<uint8_t> toRgba8(const Image& im, bool bleed)
{
    // With bleed, fully transparent pixels take the colour of their neighbourhood, so that
    // bilinear filtering of straight-alpha texels leaves no dark fringe.
    Image b, b2;
    if (bleed) {
        b = blur(im, 2.0f);
        b2 = blur(im, 7.0f);
    }
    std::vector<uint8_t> o(size_t(im.w) * im.h * 4);
    for (int i = 0; i < im.w * im.h; ++i) {
        const float* q = &im.p[size_t(i) * 4];
        float a = clamp01(q[3]);
        int a8 = int(std::lround(a * 255));
        uint8_t* d = &o[size_t(i) * 4];
        d[0] = d[1] = d[2] = 0;
        d[3] = uint8_t(a8);
        // Dividing by alpha undoes the premultiplication, so 0.25 at alpha 0.5 becomes 0.5 and is
        // stored as 128. The test uses the rounded alpha, so pixels too faint to show are treated
        // as clear.
        if (a8 > 0) {
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(std::lround(clamp01(q[c] / a) * 255));
        } else if (bleed) {
            const float* n = &b.p[size_t(i) * 4];
            // The narrow blur gives the closest colour but reaches only a few pixels; farther out
            // the wide one steps in. Where that is empty too, the pixel stays black.
            if (n[3] < 0.001f)
                n = &b2.p[size_t(i) * 4];
            if (n[3] > 0.0001f)
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(std::lround(clamp01(n[c] / n[3]) * 255));
        }
    }
    return o;
}

// Premultiplied colour already is the picture over black, so multiplying by alpha here would
// darken soft edges twice. Half-covered white comes out as 128.
std::vector<uint8_t> toRgb8(const Image& im)
{
    std::vector<uint8_t> o(size_t(im.w) * im.h * 3);
    for (int i = 0; i < im.w * im.h; ++i)
        for (int c = 0; c < 3; ++c)
            o[size_t(i) * 3 + c] = uint8_t(std::lround(clamp01(im.p[size_t(i) * 4 + c]) * 255));
    return o;
}

}  // namespace art
