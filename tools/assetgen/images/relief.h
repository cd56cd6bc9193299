// Carved and moulded objects: a height field with per-pixel colour and gloss, lit from the
// upper left with ambient occlusion and cast shadows; plus wood grain and leaf outlines.
#pragma once
#include "images/raster.h"

#include <functional>

namespace art {

struct WoodStyle {
    Rgb dark, light;
    float angle = 90;      // grain direction in degrees (90 = vertical)
    float ringScale = 9;   // pixels between growth rings
    float warp = 1.2f;     // waviness of the rings
    float fibre = 0.35f;   // strength of the fine fibres
    float pores = 0.15f;   // dark pore flecks
    float rings = 0.58f;   // contrast of the latewood lines
    uint32_t seed = 1;
};

// Wood colour at a picture position (1x pixels).
Rgb woodAt(float x, float y, const WoodStyle& s);

struct Material {
    float highlight = 0.25f;   // strength of the highlight
    float shine = 18;     // Blinn exponent
    float metal = 0;      // 1: highlight tinted by the base colour, darker diffuse
};

class Relief {
public:
    // A w x h picture built at s times its resolution.
    Relief(int w, int h, int s);
    int S() const { return m_s; }
    int W() const { return m_w * m_s; }
    int H() const { return m_h * m_s; }
    const Field& height() const { return m_height; }
    const Field& coverage() const { return m_cover; }

    // Paints a layer through a coverage mask (at full resolution): its surface height
    // (1x pixels) and colour come from the callbacks, taking hi-res pixel coordinates.
    void paint(const Field& mask, const std::function<float(int, int)>& height,
               const std::function<Rgb(int, int)>& colour, const Material& m);
    // Lowers (depth > 0) the surface along a mask, e.g. grooves and veins, keeping colours.
    void engrave(const Field& mask, float depth, float darken);

    struct Lighting {
        float relief = 1.0f;     // normal strength
        float ambient = 0.38f;
        float diffuse = 0.85f;
        float ao = 0.10f;        // ambient occlusion strength per pixel of depth
        float aoRadius = 5;
        float shadow = 0.55f;    // cast shadow darkness
        float shadowReach = 14;  // how far shadows fall (1x pixels)
        float heightTint = 0.0f; // raised parts lighter, hollows darker (per pixel of height)
        float tintRef = 0;       // height where the tint is neutral
    };
    // Lit image at full resolution, premultiplied by the coverage.
    Image render(const Lighting& l) const;

private:
    int m_w, m_h, m_s;
    Field m_height, m_cover, m_highlight, m_shine, m_metal;
    std::vector<Rgb> m_col;
};

// A leaf: stem at (x, y), pointing along angle (degrees, 0 = right, clockwise positive on
// the picture), with length, width, lobes per side, and a curl of its midrib.
struct LeafSpec {
    double x = 0, y = 0, angle = 0, length = 40, width = 18;
    int lobes = 3;
    double lobeDepth = 0.25;  // 0: smooth edge
    double bend = 0.08;       // midrib bend as a fraction of the length
    double tipSharp = 1.0;
    uint32_t seed = 1;
};
void leafPath(cairo_t* cr, const LeafSpec& l);
// The midrib and side veins as strokes.
void leafVeins(cairo_t* cr, const LeafSpec& l, double width);
// Point on the midrib at t (0 stem .. 1 tip).
void leafPoint(const LeafSpec& l, double t, double& x, double& y);

}  // namespace art
