// Raster toolkit of the picture generator: float fields and RGBA images, seeded noise,
// blurs, cairo canvases at any supersampling factor, relief lighting and fonts.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb rgb(float r, float g, float b) { return Rgb{r, g, b}; }
inline Rgb hex(uint32_t v) { return Rgb{((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// One float per pixel.
struct Field {
    int w = 0, h = 0;
    std::vector<float> v;
    Field() = default;
    Field(int w_, int h_, float fill = 0) : w(w_), h(h_), v(size_t(w_) * h_, fill) {}
    float& at(int x, int y) { return v[size_t(y) * w + x]; }
    float at(int x, int y) const { return v[size_t(y) * w + x]; }
    float clampAt(int x, int y) const
    {
        x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        return v[size_t(y) * w + x];
    }
    float sample(float x, float y) const;  // bilinear, pixel centres at integer + 0.5
};

// Premultiplied RGBA, four floats per pixel.
struct Image {
    int w = 0, h = 0;
    std::vector<float> p;
    Image() = default;
    Image(int w_, int h_) : w(w_), h(h_), p(size_t(w_) * h_ * 4, 0.f) {}
    float* at(int x, int y) { return &p[(size_t(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &p[(size_t(y) * w + x) * 4]; }
    // Paints colour c with coverage a over the pixel (source over).
    void over(int x, int y, Rgb c, float a)
    {
        if (a <= 0)
            return;
        float* q = at(x, y);
        float k = 1 - a;
        q[0] = c.r * a + q[0] * k;
        q[1] = c.g * a + q[1] * k;
        q[2] = c.b * a + q[2] * k;
        q[3] = a + q[3] * k;
    }
    void overImage(const Image& src, int dx = 0, int dy = 0);
    Field alpha() const;
};

// Seeded noise in [-1, 1].
float noise2(float x, float y, uint32_t seed);
float fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
uint32_t hashu(int x, int y, uint32_t seed);
float hashf(int x, int y, uint32_t seed);  // [0, 1)

Field blur(const Field& f, float sigma);
Image blur(const Image& im, float sigma);
Field downsample(const Field& f, int s);
Image downsample(const Image& im, int s);
Field scaleField(const Field& f, float k);

// A cairo canvas of w x h picture pixels rendered at s times the resolution; drawing uses
// picture-pixel coordinates.
class Canvas {
public:
    Canvas(int w, int h, double s);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return m_cr; }
    Field alpha() const;
    Image image() const;
    int W() const { return m_W; }
    int H() const { return m_H; }

private:
    int m_W, m_H;
    cairo_surface_t* m_surf;
    cairo_t* m_cr;
};

// Coverage of whatever draw() fills (any opaque source), at s times w x h.
Field shapeMask(int w, int h, double s, const std::function<void(cairo_t*)>& draw);

// Rounded "pillow" profile of a coverage mask: 0 at the edge, 1 once `radius` pixels inside.
Field pillow(const Field& mask, float radius);

// Lighting from the upper left. Normal from a height field (in pixels of the field).
struct Lit {
    float diffuse;   // Lambert term, 0..1
    float highlight; // Blinn term, 0..1
    float nx, ny, nz;
};
Lit lightAt(const Field& height, int x, int y, float strength, float shininess);
extern const float kLight[3];

// Fonts through cairo's FreeType backend, checked to be the expected face.
enum FontId { kSerif, kSerifBold, kSerifItalic, kSerifBoldItalic, kScript, kSchoolBold, kSchool, kSans, kSansBold };
void setFont(cairo_t* cr, FontId id, double size);
// Adds the text's outline to the path, with (x, y) at the given anchor: ax/ay 0..1 of the ink box.
void textPath(cairo_t* cr, const std::string& s, double x, double y, double ax, double ay);
// Adds text along a circular arc centred on (cx, cy); the baseline at radius r, centred on angle a (radians, 0 = up, clockwise).
void arcTextPath(cairo_t* cr, const std::string& s, double cx, double cy, double r, double a, bool outside);

// Converts premultiplied float RGBA to 8-bit straight RGBA.
std::vector<uint8_t> toRgba8(const Image& im, bool bleed);
// Opaque RGB over black (premultiplied colour, alpha ignored).
std::vector<uint8_t> toRgb8(const Image& im);

bool fontsOk();

}  // namespace art
