// Checks of the written pictures, read back from their files: masks against their clock
// pictures, moving parts against the boxes that the clocks redraw, and the formats.
#include "images/compose.h"
#include "images/pictures.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace art {

namespace {

struct Expect {
    int id, w, h;
    PngKind kind;
};

const Expect kExpect[] = {
    {100, 512, 512, kPalette}, {101, 64, 64, kRgba},     {102, 128, 256, kPalette}, {103, 64, 32, kRgba},
    {104, 64, 16, kRgba},      {105, 16, 16, kRgba},     {106, 211, 86, kRgb},      {107, 512, 512, kGrey},
    {131, 56, 57, kPalette},   {132, 64, 16, kRgba},     {133, 256, 512, kGrey},    {134, 256, 512, kPalette},
    {144, 128, 128, kRgba},    {145, 128, 64, kRgba},    {146, 256, 64, kRgba},     {147, 512, 512, kPalette},
};

// The pictures that are also made at the larger sizes.
const int kLarger[] = {100, 101, 102, 103, 104, 106, 107, 131, 132, 133, 134, 144, 145, 146, 147};

int g_failures = 0;

void fail(const char* what, int id)
{
    std::fprintf(stderr, "assetgen: picture %d: %s\n", id, what);
    ++g_failures;
}

int brightness(const Pixels& p, int x, int y)
{
    uint8_t c[4];
    p.rgba(x, y, c);
    return std::max({c[0], c[1], c[2]});
}

// Bird clock: the pendulum is seen only inside the swing box, or hidden by the case.
void checkBirdPendulum(const Pixels& pend, const Pixels& mask)
{
    int bad = 0;
    for (double ang = -12; ang <= 12.001; ang += 0.5) {
        Affine m = Affine::translate(320, 320).then(Affine::rotate(ang)).then(Affine::translate(-36, 0));
        for (int y = 0; y < pend.h; ++y)
            for (int x = 0; x < pend.w; ++x) {
                if (brightness(pend, x, y) <= 6)
                    continue;
                for (int corner = 0; corner < 4; ++corner) {
                    double u = (x + (corner & 1)) * 72.0 / pend.w, v = (y + (corner >> 1)) * 144.0 / pend.h;
                    double cx, cy;
                    m.apply(u, v, cx, cy);
                    bool inBox = cx >= 270 && cx <= 370 && cy >= 370 && cy <= 470;
                    if (inBox)
                        continue;
                    int px = int(std::floor(cx - geo::kBirdCaseX)), py = int(std::floor(cy - geo::kBirdCaseY));
                    bool hidden = true;
                    for (int dy = 0; dy <= 1; ++dy)
                        for (int dx = 0; dx <= 1; ++dx) {
                            int qx = px + dx, qy = py + dy;
                            if (qx < 0 || qy < 0 || qx >= 512 || qy >= 512 || brightness(mask, qx, qy) > 8)
                                hidden = false;
                        }
                    if (!hidden && bad++ < 5)
                        std::fprintf(stderr, "  pendulum texel (%d, %d) at canvas (%.1f, %.1f), angle %.1f\n", x, y, cx, cy, ang);
                }
            }
    }
    if (bad)
        fail("the pendulum shows outside the swing box", 102);
}

// Every drawn texel of a turning picture stays within a box around its pivot.
void checkTurning(const Pixels& p, int id, double px, double py, double maxAngle, double x0, double y0, double x1,
                  double y1, double radius)
{
    int bad = 0;
    for (double ang = -maxAngle; ang <= maxAngle + 1e-9; ang += maxAngle > 0 ? maxAngle / 4 : 1) {
        double c = std::cos(ang * M_PI / 180), s = std::sin(ang * M_PI / 180);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                uint8_t q[4];
                p.rgba(x, y, q);
                if (q[3] <= 4)
                    continue;
                for (int corner = 0; corner < 4; ++corner) {
                    double dx = x + (corner & 1) - px, dy = y + (corner >> 1) - py;
                    double rx = dx * c - dy * s, ry = dx * s + dy * c;
                    if (rx < x0 || rx > x1 || ry < y0 || ry > y1 || std::hypot(dx, dy) > radius)
                        ++bad;
                }
            }
        if (maxAngle == 0)
            break;
    }
    if (bad)
        fail("a drawn part leaves its box", id);
}

// Reads a picture back and checks its size, colour type and file size (100 KB for each
// k x k of its size).
bool readChecked(const std::string& artDir, int id, const Expect& e, int k, Pixels& p)
{
    std::string path = artDir + "/" + std::to_string(id) + ".png";
    if (!readPng(path, p)) {
        fail("cannot be read back", id);
        return false;
    }
    if (p.w != e.w * k || p.h != e.h * k || p.kind != e.kind)
        fail("wrong size or colour type", id);
    if (p.kind == kPalette && p.palette.size() != 256 * 3)
        fail("palette is not 256 entries", id);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size >= 100 * 1024 * k * k)
        fail("file is too large for its size", id);
    return true;
}

}  // namespace

bool CheckCatalogue(const std::string& artDir)
{
    g_failures = 0;
    std::map<int, Pixels> px;
    for (const Expect& e : kExpect) {
        Pixels p;
        if (readChecked(artDir, e.id, e, 1, p))
            px[e.id] = p;
        if (std::find(std::begin(kLarger), std::end(kLarger), e.id) == std::end(kLarger))
            continue;
        for (int k : kLargerSizes) {
            Pixels large;
            readChecked(artDir, LargerId(e.id, k), e, k, large);
        }
    }
    if (g_failures)
        return false;

    // 107 is the silhouette of 100: wherever the mask keeps the frame, the case adds nothing.
    const Pixels &bird = px[100], &birdMask = px[107];
    int grey = 0, leaks = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            int m = birdMask.data[size_t(y) * 512 + x];
            if (m == 255 && brightness(bird, x, y) != 0)
                ++leaks;
            if (m > 0 && m < 255) {
                // grey only on the soft edge: a clearly lighter pixel within 2 (a tapering
                // gap between carved parts is all edge)
                bool white = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        int qx = std::clamp(x + dx, 0, 511), qy = std::clamp(y + dy, 0, 511);
                        int v = birdMask.data[size_t(qy) * 512 + qx];
                        white |= v == 255 || v >= m + 24;
                    }
                if (!white && grey++ < 8)
                    std::fprintf(stderr, "  mask grey %d at (%d, %d)\n", m, x, y);
            }
        }
    if (leaks)
        fail("is not black where mask 107 is white", 100);
    if (grey)
        fail("has grey away from the silhouette's edge", 107);
    // The closed door lies inside the bird's square; the bird picture is drawn there.
    checkBirdPendulum(px[102], birdMask);

    // 133 is white only on the glass, inside the swing box; 134 adds at most a faint streak there.
    const Pixels &west = px[134], &westMask = px[133];
    int outside = 0, bright = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x) {
            int m = westMask.data[size_t(y) * 256 + x];
            if (m > 0 && (x < 78 || x >= 178 || y < 272 || y >= 412))
                ++outside;
            if (m == 255 && brightness(west, x, y) > 40)
                ++bright;
        }
    if (outside)
        fail("glass lies outside the swing box", 133);
    // The pendulum rod is cut from x 12.8..25.6, y 256..410: plain wood, no moulding or edge.
    double prev = -1;
    int jumps = 0;
    for (int y = 256; y < 410; ++y) {
        double sum = 0;
        for (int x = 13; x < 26; ++x)
            sum += brightness(west, x, y);
        double mean = sum / 13;
        if (mean < 40 || (prev >= 0 && std::fabs(mean - prev) > 14))
            ++jumps;
        prev = mean;
    }
    if (jumps)
        fail("the rod's strip is not plain wood", 134);
    if (bright)
        fail("is not dark on the glass", 134);

    // Alarm clock: bells and feet within rows 16..496; the head within its swing box when
    // turned; the arms within 130 units of their rings.
    const Pixels& alarm = px[147];
    int rows = 0;
    for (int y = 0; y < 512; ++y)
        if (y < 16 || y >= 497)
            for (int x = 0; x < 512; ++x)
                rows += brightness(alarm, x, y) > 0;
    if (rows)
        fail("draws outside rows 16 to 496", 147);
    checkTurning(px[144], 144, 64, 64, 10, -64, -38, 60, 62, 1e9);
    checkTurning(px[145], 145, 24, 24, 0, -1e9, -1e9, 1e9, 1e9, 130);
    checkTurning(px[146], 146, 80, 31, 0, -1e9, -1e9, 1e9, 1e9, 130);
    // the long arm's glove ends by about x 205
    checkTurning(px[146], 146, 80, 31, 0, -1e9, -1e9, 206 - 80, 1e9, 130);
    return g_failures == 0;
}

}  // namespace art
