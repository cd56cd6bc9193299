/*
 * Builds lit pictures of carved objects from a height field kept at a multiple of the final
 * resolution. Layers are painted one over another through coverage masks, engraving lowers what is
 * already painted, and rendering then reads the fields without changing them, so the order of the
 * calls decides what ends up on top. Heights are in final-size pixels, but the fields share one
 * hi-res grid and are indexed alike, so a mask must have that grid's size. The wood colour and the
 * leaf outlines keep no state and supply colours and shapes for such layers.
 */
#include "images/relief.h"

#include <algorithm>

namespace art {

Rgb woodAt(float x, float y, const WoodStyle& s)
{
    float a = s.angle * float(M_PI) / 180.f;
    float ca = std::cos(a), sa = std::sin(a);
    float u = x * ca + y * sa;   // along the grain
    float v = -x * sa + y * ca;  // across it
    float w = fbm(u * 0.010f, v * 0.035f, 4, s.seed) * s.warp;
    // The warp is multiplied by ringScale and then divided by it, so it shifts the lines by rings,
    // not pixels: a w of 0.5 moves them 1.1 rings at any spacing.
    float t = (v + w * s.ringScale * 2.2f + 3.0f * fbm(u * 0.003f, v * 0.008f, 2, s.seed + 3)) / s.ringScale;
    // floor keeps the fraction rising for negative t too: -0.25 gives 0.75, where a cast would
    // mirror the rings about zero.
    float ring = t - std::floor(t);
    float late = std::pow(ring, 2.6f);                       // dark latewood edge of each ring
    float fib = fbm(u * 0.025f, v * 0.85f, 3, s.seed + 7);   // long streaks
    float fine = noise2(u * 0.12f, v * 2.2f, s.seed + 11);   // very fine fibres
    float pore = noise2(u * 0.22f, v * 3.1f, s.seed + 13);
    // The second term makes up for weak rings: a style with rings at 0.3 gets a constant 0.126 so
    // that it does not simply turn lighter.
    float k = s.rings * late + (0.58f - s.rings) * 0.45f + s.fibre * (0.5f * fib + 0.25f * fine) + 0.18f;
    if (pore > 0.55f)
        k += s.pores * (pore - 0.55f) * 2.2f;
    float broad = 0.12f * fbm(x * 0.006f, y * 0.006f, 2, s.seed + 17);
    return mix(s.light, s.dark, clamp01(k + broad));
}

Relief::Relief(int w, int h, int s)
    : m_w(w), m_h(h), m_s(s), m_height(w * s, h * s), m_cover(w * s, h * s), m_highlight(w * s, h * s),
      m_shine(w * s, h * s, 10), m_metal(w * s, h * s), m_col(size_t(w * s) * h * s)
{
}

// Height is replaced, not added, so a later layer may lie lower than the one it hides. The
// callbacks run only where the mask is above zero.
void Relief::paint(const Field& mask, const std::function<float(int, int)>& height,
                   const std::function<Rgb(int, int)>& colour, const Material& m)
{
    int W = m_w * m_s, Hh = m_h * m_s;
    for (int y = 0; y < Hh; ++y)
        for (int x = 0; x < W; ++x) {
            float a = mask.at(x, y);
            if (a <= 0)
                continue;
            size_t i = size_t(y) * W + x;
            float hv = height(x, y);
            // Covering a lower surface: blend heights by coverage; soft edges keep the old value.
            m_height.v[i] = lerp(m_height.v[i], hv, a);
            m_col[i] = mix(m_col[i], colour(x, y), a);
            m_highlight.v[i] = lerp(m_highlight.v[i], m.highlight, a);
            m_shine.v[i] = lerp(m_shine.v[i], m.shine, a);
            m_metal.v[i] = lerp(m_metal.v[i], m.metal, a);
            // Coverage builds up as in ordinary compositing: 0.5 over 0.5 gives 0.75.
            m_cover.v[i] = a + m_cover.v[i] * (1 - a);
        }
}

void Relief::engrave(const Field& mask, float depth, float darken)
{
    // Unpainted pixels are skipped. At full mask, a depth of 1.2 and a darken of 0.25 lower the
    // surface by 1.2 and leave 75% of the colour.
    for (size_t i = 0; i < mask.v.size(); ++i) {
        float a = mask.v[i];
        if (a <= 0 || m_cover.v[i] <= 0)
            continue;
        m_height.v[i] -= depth * a;
        m_col[i] = m_col[i] * (1 - darken * a);
    }
}

Image Relief::render(const Lighting& l) const
{
    int W = m_w * m_s, Hh = m_h * m_s;
    Image out(W, Hh);
    Field hb = blur(m_height, l.aoRadius * m_s);
    float dl = std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1]);
    float dx = kLight[0] / dl, dy = kLight[1] / dl;
    float rise = kLight[2] / dl / m_s;  // height gained per hi-res step, in 1x pixels
    int steps = int(l.shadowReach * m_s);
    for (int y = 0; y < Hh; ++y)
        for (int x = 0; x < W; ++x) {
            size_t i = size_t(y) * W + x;
            float c = m_cover.v[i];
            if (c <= 0)
                continue;
            float h0 = m_height.v[i];
            Lit lt = lightAt(m_height, x, y, float(m_s) * l.relief, m_shine.v[i]);
            // Only a point lower than its blurred surroundings is darkened: 2 pixels lower at an
            // ao of 0.10 leaves 0.8 of the light.
            float occl = clamp01(1 - std::max(0.f, hb.v[i] - h0) * l.ao);
            float excess = 0;
            // Walks towards the light and keeps the greatest height by which the surface rises
            // above the ray. Steps are single up to 8, then 10, 12 and so on, which saves time
            // where precision matters less.
            for (int k = 1; k <= steps; k += (k < 8 ? 1 : 2)) {
                int qx = int(x + dx * k + 0.5f), qy = int(y + dy * k + 0.5f);
                if (qx < 0 || qy < 0 || qx >= W || qy >= Hh)
                    break;
                float e = m_height.at(qx, qy) - (h0 + k * rise);
                if (e > excess)
                    excess = e;
            }
            // An excess of 1.1 is half of the 2.2 range, so it casts half the full shadow; the
            // ramp gives soft shadow edges.
            float sh = 1 - l.shadow * smoothstep(0.f, 2.2f, excess);
            float tint = 1 + l.heightTint * (h0 - l.tintRef);
            tint = std::clamp(tint, 0.55f, 1.35f);
            float metal = m_metal.v[i];
            Rgb base = m_col[i] * tint;
            float diff = l.ambient + l.diffuse * lt.diffuse * sh;
            diff = lerp(diff, 0.25f + 0.95f * lt.diffuse * sh, metal * 0.5f);
            Rgb col = base * (diff * occl);
            float sp = m_highlight.v[i] * lt.highlight * (0.25f + 0.75f * sh) * occl;
            Rgb highlightCol = mix(rgb(1, 0.97f, 0.9f), base * 1.6f, metal);
            col = col + highlightCol * sp;
            float* q = out.at(x, y);
            // Clamping comes before the multiplication by coverage, so no channel can exceed its
            // alpha.
            q[0] = clamp01(col.r) * c;
            q[1] = clamp01(col.g) * c;
            q[2] = clamp01(col.b) * c;
            q[3] = c;
        }
    return out;
}

void leafPoint(const LeafSpec& l, double t, double& x, double& y)
{
    double a = l.angle * M_PI / 180;
    double ux = std::cos(a), uy = std::sin(a);
    double nx = -uy, ny = ux;
    // The sine is zero at both ends, so the bend bows the midrib but leaves stem and tip in place.
    double b = l.bend * l.length * std::sin(M_PI * t);
    x = l.x + ux * t * l.length + nx * b;
    y = l.y + uy * t * l.length + ny * b;
}

namespace {

// Shared by the outline and the veins, so that each vein meets its lobe; the two sides differ.
double lobePhase(const LeafSpec& l, int side) { return 0.1 + 0.25 * hashf(side, 3, l.seed); }

double halfWidth(const LeafSpec& l, double t, int side)
{
    // The envelope closes at both ends and is widest near t = 0.38, where t to the power 0.72 is
    // one half.
    double env = std::pow(std::sin(M_PI * std::pow(t, 0.72)), 0.85);
    double s = std::fabs(std::sin(M_PI * (l.lobes * t + lobePhase(l, side))));
    // broad rounded lobes with sharp notches between them; fading towards the tip
    double lobe = 1 - l.lobeDepth * (1 - std::sqrt(s)) * (1 - 0.6 * t);
    double teeth = 0.025 * std::fabs(std::sin(M_PI * t * (l.lobes * 5 + 2)));
    double jitter = 1 + 0.07 * noise2(float(t * 5), float(side * 7), l.seed);
    return std::max(0.0, 0.5 * l.width * env * (lobe - teeth) * jitter);
}

}  // namespace

void leafPath(cairo_t* cr, const LeafSpec& l)
{
    const int N = 72;
    double a = l.angle * M_PI / 180;
    double ux = std::cos(a), uy = std::sin(a);
    double nx = -uy, ny = ux;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k <= N; ++k) {
            // The second side runs back from tip to stem, which makes one closed loop.
            double t = side == 0 ? double(k) / N : 1 - double(k) / N;
            double cx, cy;
            leafPoint(l, t, cx, cy);
            double w = halfWidth(l, t, side) * (side == 0 ? 1 : -1);
            double px = cx + nx * w, py = cy + ny * w;
            if (side == 0 && k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
    (void)ux;
}

void leafVeins(cairo_t* cr, const LeafSpec& l, double width)
{
    double a = l.angle * M_PI / 180;
    double nx = -std::sin(a), ny = std::cos(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // the midrib, thinner towards the tip
    for (int pass = 0; pass < 3; ++pass) {
        // The three strokes cover 0 to 0.34, 0.3 to 0.64 and 0.6 to 0.92; the overlaps hide the
        // steps in width.
        double t0 = pass * 0.3, t1 = std::min(0.92, t0 + 0.34);
        double x, y;
        leafPoint(l, t0, x, y);
        cairo_move_to(cr, x, y);
        for (int k = 1; k <= 10; ++k) {
            leafPoint(l, t0 + (t1 - t0) * k / 10, x, y);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, width * (1.0 - 0.28 * pass));
        cairo_stroke(cr);
    }
    // one vein to each lobe's tip
    for (int side = 0; side < 2; ++side) {
        double sgn = side == 0 ? 1 : -1;
        for (int k = 0; k < l.lobes; ++k) {
            // Solves lobes * t + phase = k + 0.5, where halfWidth's lobe is fullest: 3 lobes,
            // phase 0.2 and k = 1 give 0.433.
            double tTip = (k + 0.5 - lobePhase(l, side)) / l.lobes;
            if (tTip < 0.12 || tTip > 0.86)
                continue;
            double t0 = std::max(0.03, tTip - 0.14);
            double x0, y0, x1, y1, mx, my;
            leafPoint(l, t0, x0, y0);
            leafPoint(l, tTip, x1, y1);
            leafPoint(l, (t0 + tTip) / 2, mx, my);
            double w = halfWidth(l, tTip, side) * 0.78 * sgn;
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, mx + nx * w * 0.35, my + ny * w * 0.35, x1 + nx * w * 0.75, y1 + ny * w * 0.75,
                           x1 + nx * w, y1 + ny * w);
            cairo_set_line_width(cr, width * 0.5);
            cairo_stroke(cr);
        }
    }
}

}  // namespace art
