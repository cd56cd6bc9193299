/*
 * Draws textured shapes into a float image in software. Loaded pixels become a float Texture;
 * quad, triangle and rect turn canvas units into pixels with the scale m_s, decide which pixels
 * they cover and hand a colour for those to blend, which writes into the shared image m_im.
 * Blending works on what is already there, so the order of the calls is the order of painting. A
 * quad is found by mapping pixels back through the inverse Affine, a triangle by barycentric
 * weights.
 */
#include "images/compose.h"

#include <algorithm>

namespace art {

// With keepAlpha false the fourth channel becomes 1 even for an RGBA picture, so kAlpha then acts
// like a plain overwrite.
Texture Texture::from(const Pixels& px, bool keepAlpha)
{
    Texture t;
    t.w = px.w;
    t.h = px.h;
    t.rgba.resize(size_t(px.w) * px.h * 4);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            uint8_t c[4];
            px.rgba(x, y, c);
            float* q = &t.rgba[(size_t(y) * px.w + x) * 4];
            for (int i = 0; i < 4; ++i)
                q[i] = c[i] / 255.f;
            if (!keepAlpha)
                q[3] = 1;
        }
    return t;
}

// Bilinear lookup with texel centres at half positions: with w = 4, s = 0.5 gives x = 1.5, an even
// mix of texels 1 and 2. The texture must hold at least one texel, or the clamps have no valid
// range.
void Texture::sample(float s, float t, float out[4]) const
{
    float x = s * w - 0.5f, y = t * h - 0.5f;
    // floor, not truncation, because x can be negative: s = 0 gives x = -0.5, x0 = -1 and fx =
    // 0.5, and the clamp makes both neighbours texel 0.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) {
        xx = std::clamp(xx, 0, w - 1);
        yy = std::clamp(yy, 0, h - 1);
        return &rgba[(size_t(yy) * w + xx) * 4];
    };
    const float *a = at(x0, y0), *b = at(x0 + 1, y0), *c = at(x0, y0 + 1), *d = at(x0 + 1, y0 + 1);
    for (int i = 0; i < 4; ++i)
        out[i] = lerp(lerp(a[i], b[i], fx), lerp(c[i], d[i], fx), fy);
}

// The argument acts on a point first and this transform second. translate(10, 0).then(rotate(90))
// takes (1, 0) to (0, 1) and then to (10, 1).
Affine Affine::then(const Affine& n) const
{
    Affine r;
    r.a = a * n.a + c * n.b;
    r.b = b * n.a + d * n.b;
    r.c = a * n.c + c * n.d;
    r.d = b * n.c + d * n.d;
    r.e = a * n.e + c * n.f + e;
    r.f = b * n.e + d * n.f + f;
    return r;
}

Affine Affine::translate(double x, double y)
{
    Affine r;
    r.e = x;
    r.f = y;
    return r;
}

Affine Affine::rotate(double deg)
{
    double t = deg * M_PI / 180;
    Affine r;
    r.a = std::cos(t);
    r.b = std::sin(t);
    r.c = -std::sin(t);
    r.d = std::cos(t);
    return r;
}

void Affine::apply(double x, double y, double& ox, double& oy) const
{
    ox = a * x + c * y + e;
    oy = b * x + d * y + f;
}

// Needs a non-zero determinant; products of translate and rotate have determinant 1. The
// translation is undone last, by running (e, f) through the inverted 2 x 2 part and negating it.
Affine Affine::inverse() const
{
    double det = a * d - b * c;
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// Does no bounds check, so callers must clip x and y to the image first.
void Frame::blend(int x, int y, const float s[4], Blend b)
{
    float* q = m_im.at(x, y);
    switch (b) {
    case Blend::kOpaque:
        for (int i = 0; i < 3; ++i)
            q[i] = s[i];
        break;
    case Blend::kAlpha:
        for (int i = 0; i < 3; ++i)
            q[i] = s[i] * s[3] + q[i] * (1 - s[3]);
        break;
    // Multiply and add ignore the source alpha; just kAlpha reads s[3].
    case Blend::kMultiply:
        for (int i = 0; i < 3; ++i)
            q[i] *= s[i];
        break;
    case Blend::kAdd:
        for (int i = 0; i < 3; ++i)
            q[i] = std::min(1.f, q[i] + s[i]);
        break;
    }
    // The frame stays opaque whatever the source alpha was.
    q[3] = 1;
}

void Frame::quad(const Texture& t, double qw, double qh, const Affine& m, Blend b, Rgb tint)
{
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(qw, 0, xs[1], ys[1]);
    m.apply(qw, qh, xs[2], ys[2]);
    m.apply(0, qh, xs[3], ys[3]);
    // The box spans the four transformed corners, since a turned quad can have its extremes at any
    // of them. A quad wholly off the canvas gives an empty range.
    int x0 = std::max(0, int(std::floor(*std::min_element(xs, xs + 4) * m_s)));
    int x1 = std::min(m_im.w - 1, int(std::ceil(*std::max_element(xs, xs + 4) * m_s)));
    int y0 = std::max(0, int(std::floor(*std::min_element(ys, ys + 4) * m_s)));
    int y1 = std::min(m_im.h - 1, int(std::ceil(*std::max_element(ys, ys + 4) * m_s)));
    Affine inv = m.inverse();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double u, v;
            // Tests the pixel's centre in local units: at scale 2, pixel 0 lies at 0.25.
            inv.apply((x + 0.5) / m_s, (y + 0.5) / m_s, u, v);
            // Half-open on the far sides, so two quads that meet at an edge do not both claim a
            // centre lying on it.
            if (u < 0 || v < 0 || u >= qw || v >= qh)
                continue;
            float s[4];
            t.sample(float(u / qw), float(v / qh), s);
            s[0] *= tint.r;
            s[1] *= tint.g;
            s[2] *= tint.b;
            blend(x, y, s, b);
        }
}

void Frame::triangle(const Texture& tex, const Vtx& v0, const Vtx& v1, const Vtx& v2)
{
    // Twice the signed area. Near zero the weights below would divide by nothing useful, so
    // collapsed triangles are dropped.
    double area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (std::fabs(area) < 1e-9)
        return;
    int x0 = std::max(0, int(std::floor(std::min({v0.x, v1.x, v2.x}) * m_s)));
    int x1 = std::min(m_im.w - 1, int(std::ceil(std::max({v0.x, v1.x, v2.x}) * m_s)));
    int y0 = std::max(0, int(std::floor(std::min({v0.y, v1.y, v2.y}) * m_s)));
    int y1 = std::min(m_im.h - 1, int(std::ceil(std::max({v0.y, v1.y, v2.y}) * m_s)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = (x + 0.5) / m_s, py = (y + 0.5) / m_s;
            // Dividing by the signed area makes the weights positive inside for either winding
            // order.
            double w0 = ((v1.x - px) * (v2.y - py) - (v2.x - px) * (v1.y - py)) / area;
            double w1 = ((v2.x - px) * (v0.y - py) - (v0.x - px) * (v2.y - py)) / area;
            double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            double s = w0 * v0.s + w1 * v1.s + w2 * v2.s;
            double t = w0 * v0.t + w1 * v1.t + w2 * v2.t;
            float c[4];
            // Clamping comes after interpolation, so coordinates beyond 0..1 repeat the border
            // texels. t is flipped because sample counts from the top.
            tex.sample(float(std::clamp(s, 0.0, 1.0)), float(1 - std::clamp(t, 0.0, 1.0)), c);
            blend(x, y, c, Blend::kOpaque);
        }
}

void Frame::rect(double x0, double y0, double x1, double y1, Rgb c)
{
    // The far edges are inclusive pixels, hence the -1: at scale 2, 270 to 370 becomes 540 to 739.
    int X0 = int(std::lround(x0 * m_s)), X1 = int(std::lround(x1 * m_s)) - 1;
    int Y0 = int(std::lround(y0 * m_s)), Y1 = int(std::lround(y1 * m_s)) - 1;
    float s[4] = {c.r, c.g, c.b, 1};
    for (int x = X0; x <= X1; ++x)
        for (int y : {Y0, Y1})
            if (x >= 0 && y >= 0 && x < m_im.w && y < m_im.h)
                blend(x, y, s, Blend::kOpaque);
    for (int y = Y0; y <= Y1; ++y)
        for (int x : {X0, X1})
            if (x >= 0 && y >= 0 && x < m_im.w && y < m_im.h)
                blend(x, y, s, Blend::kOpaque);
}

}  // namespace art
