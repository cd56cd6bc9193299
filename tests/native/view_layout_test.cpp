// Where the design views go for each arrangement of monitors, mode and proportion switch.
#include "shell/view_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Flattens the views into one string in list order, so that a single comparison covers their
// number, order, position and size: a view at 240,0 of 1440 by 1080 becomes "(240,0 1440x1080)".
// An empty list gives an empty string.
std::string Show(const std::vector<ViewRect>& views)
{
    std::string text;
    for (const ViewRect& v : views)
        text += "(" + std::to_string(v.nX) + "," + std::to_string(v.nY) + " " + std::to_string(v.nWidth) + "x" +
                std::to_string(v.nHeight) + ")";
    return text;
}

TEST(ViewLayout, ViewsForEachModeAndArrangement)
{
    // Three monitors side by side, tops aligned, the main one in the middle.
    const std::vector<PixelRect> three = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}, {2304, 0, 3104, 600}};
    // The box around all three monitors: the last one ends at x 3104 and the tallest is 1024 high.
    const PixelRect threeClient = {0, 0, 3104, 1024};
    // A second monitor left of the main one: the virtual screen starts at a negative x.
    const std::vector<PixelRect> leftOfMain = {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}};
    const PixelRect leftClient = {-1280, 0, 1920, 1080};
    struct Case {
        const char* pszName;
        // The client and the monitors share the virtual screen's coordinates. The expected views
        // are relative to the client instead, with y counted upwards from its bottom edge.
        PixelRect client;
        std::vector<PixelRect> monitors;
        // An index into the monitors. It stays 0 in the row without monitors, so LayOutViews has
        // to cope with an index that names nothing.
        int nPrimary;
        int32_t nMode;
        bool bKeep;
        std::string views;
    };
    // The 1024x768 monitor in the 1024 high client has y = 1024 - 768 = 256, as its top is aligned
    // and y starts at the bottom. Keeping 4:3 in 2560x1080 gives a width of 1080 * 4 / 3 = 1440
    // and x = (2560 - 1440) / 2 = 560. Where no monitor meets the client, one view fills the
    // client.
    const Case aCases[] = {
        {"one monitor, as the design stretches", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, 0, kMonitorsMain, false,
         "(0,0 1024x768)"},
        {"one monitor, across", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, 0, kMonitorsAcross, false, "(0,0 1920x1080)"},
        {"16:9 kept", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, 0, kMonitorsMain, true, "(240,0 1440x1080)"},
        {"21:9 kept", {0, 0, 2560, 1080}, {{0, 0, 2560, 1080}}, 0, kMonitorsMain, true, "(560,0 1440x1080)"},
        {"tall kept", {0, 0, 1080, 1920}, {{0, 0, 1080, 1920}}, 0, kMonitorsMain, true, "(0,555 1080x810)"},
        {"4:3 kept is the whole", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, 0, kMonitorsMain, true, "(0,0 1024x768)"},
        {"three, main in the middle", threeClient, three, 1, kMonitorsMain, false, "(1280,256 1024x768)"},
        {"three, every monitor, main first", threeClient, three, 1, kMonitorsEvery, false,
         "(1280,256 1024x768)(0,0 1280x1024)(2304,424 800x600)"},
        {"three, every monitor kept", threeClient, three, 1, kMonitorsEvery, true,
         "(1280,256 1024x768)(0,32 1280x960)(2304,424 800x600)"},
        {"three, across", threeClient, three, 1, kMonitorsAcross, false, "(0,0 3104x1024)"},
        {"three, across kept", threeClient, three, 1, kMonitorsAcross, true, "(869,0 1365x1024)"},
        {"main monitor right of a negative one", leftClient, leftOfMain, 0, kMonitorsMain, false,
         "(1280,0 1920x1080)"},
        {"a preview inside the main monitor", {300, 200, 452, 312}, {{0, 0, 1024, 768}}, 0, kMonitorsMain, false,
         "(0,0 152x112)"},
        {"a preview kept", {300, 200, 452, 312}, {{0, 0, 1024, 768}}, 0, kMonitorsEvery, true, "(1,0 149x112)"},
        {"no monitor in the window", {5000, 0, 5640, 480}, {{0, 0, 1024, 768}}, 0, kMonitorsMain, false,
         "(0,0 640x480)"},
        {"no monitors known", {0, 0, 800, 600}, {}, 0, kMonitorsEvery, false, "(0,0 800x600)"},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(Show(LayOutViews(c.client, c.monitors, c.nPrimary, c.nMode, c.bKeep)), c.views) << c.pszName;
}

// Kept proportions are 4:3 to the pixel's rounding, for any area, and stay centred inside it.
TEST(ViewLayout, KeptShapeIsTheDesignsWithinRounding)
{
    for (int nWidth = 1; nWidth <= 700; nWidth += 7) {
        for (int nHeight = 1; nHeight <= 700; nHeight += 11) {
            // The origin is off zero, and differs in x and y, so that a fit which forgot the
            // area's own position would fail the centring checks below.
            const PixelRect area = {10, 20, 10 + nWidth, 20 + nHeight};
            const PixelRect fit = FitDesignShape(area);
            const int nFitWidth = fit.nRight - fit.nLeft, nFitHeight = fit.nBottom - fit.nTop;
            // The fit must be the largest one: at least one side fills the area.
            ASSERT_TRUE(nFitWidth == nWidth || nFitHeight == nHeight) << nWidth << "x" << nHeight;
            ASSERT_LE(nFitWidth, nWidth);
            ASSERT_LE(nFitHeight, nHeight);
            // 4:3 is tested in whole numbers by cross-multiplying. Cutting a width loses up to 2/3
            // pixel, an error of 2; cutting a height loses up to 3/4 pixel, an error of 3, hence
            // the bound.
            ASSERT_LE(std::abs(nFitWidth * 3 - nFitHeight * 4), 3) << nWidth << "x" << nHeight;
            // An odd remainder cannot be halved, so the two margins may differ by one pixel.
            ASSERT_LE(std::abs((fit.nLeft - area.nLeft) - (area.nRight - fit.nRight)), 1);
            ASSERT_LE(std::abs((fit.nTop - area.nTop) - (area.nBottom - fit.nBottom)), 1);
        }
    }
}

} // namespace
