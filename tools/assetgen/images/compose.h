// A small software model of how the clocks draw their pictures on the 640 x 480 canvas:
// textured quads under an affine transform, with the blend functions the clocks use.
#pragma once
#include "images/fileio.h"
#include "images/raster.h"

#include <vector>

namespace art {

// Straight RGBA texture, as loaded: palette, grey and RGB images are opaque.
struct Texture {
    int w = 0, h = 0;
    std::vector<float> rgba;
    static Texture from(const Pixels& px, bool keepAlpha);
    void sample(float s, float t, float out[4]) const;  // s, t in 0..1 from the picture's top-left
};

// x' = a x + c y + e, y' = b x + d y + f
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Affine then(const Affine& inner) const;  // this * inner
    static Affine translate(double x, double y);
    static Affine rotate(double degrees);  // clockwise on the canvas for positive angles
    void apply(double x, double y, double& ox, double& oy) const;
    Affine inverse() const;
};

enum class Blend { kOpaque, kAlpha, kMultiply, kAdd };

class Frame {
public:
    Frame(int scale) : m_s(scale), m_im(640 * scale, 480 * scale) {}
    int scale() const { return m_s; }
    // A quad of qw x qh units at the local origin, under m.
    void quad(const Texture& t, double qw, double qh, const Affine& m, Blend b, Rgb tint = {1, 1, 1});
    struct Vtx {
        double x, y, s, t;  // t = 1 at the picture's top (GL convention)
    };
    void triangle(const Texture& tex, const Vtx& v0, const Vtx& v1, const Vtx& v2);
    void rect(double x0, double y0, double x1, double y1, Rgb c);  // outline, one pixel
    const Image& image() const { return m_im; }

private:
    void blend(int x, int y, const float src[4], Blend b);
    int m_s;
    Image m_im;
};

}  // namespace art
