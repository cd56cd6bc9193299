// The pixel shift with every real clock, through the shell's frame loop: the local time races
// (seven seconds for each Update), so that the picture takes many steps of its path while the
// redraw cycle runs between them. What the screen shows at the end is the whole picture drawn
// afresh at the shift of that time, which is the unshifted picture moved: no trail of an earlier
// place, nothing lit outside the moved view, nor in the bars beside a view that keeps the
// design's proportions.
#include "shell/pixel_shift.h"
#include "shell/win32/saver_shell.h"
#include "clock_frames.h"
#include "shell_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

struct ShiftCase {
    int nClock;
    TrailCase trail;
    bool bKeepProportions; // a 4:3 view with black bars above and below, into which a shift spills
};

std::vector<ShiftCase> ShiftCases()
{
    std::vector<ShiftCase> cases;
    for (int nClock = 0; nClock <= 2; ++nClock) {
        for (const TrailCase& trail : TrailCases())
            cases.push_back({nClock, trail, false});
        cases.push_back({nClock, {576, 1024, true}, true});
    }
    return cases;
}

std::string ShiftCaseName(const testing::TestParamInfo<ShiftCase>& info)
{
    const char* apszClocks[] = {"bird", "westminster", "alarm"};
    return std::string(apszClocks[info.param.nClock]) + "_" + TrailCaseName(info.param.trail) +
           (info.param.bKeepProportions ? "_bars" : "");
}

ViewRect Intersection(const ViewRect& a, const ViewRect& b)
{
    const int32_t nLeft = std::max(a.nX, b.nX), nBottom = std::max(a.nY, b.nY);
    const int32_t nRight = std::min(a.nX + a.nWidth, b.nX + b.nWidth);
    const int32_t nTop = std::min(a.nY + a.nHeight, b.nY + b.nHeight);
    return {nLeft, nBottom, std::max(0, nRight - nLeft), std::max(0, nTop - nBottom)};
}

// The brightest channel of a frame outside a rectangle (glViewport's axes), and where.
std::pair<int, std::string> BrightestOutside(const Frame& frame, const ViewRect& rect)
{
    int nBrightest = 0;
    std::string where = "nowhere";
    for (int y = 0; y < frame.nHeight; ++y)
        for (int x = 0; x < frame.nWidth; ++x) {
            if (x >= rect.nX && x < rect.nX + rect.nWidth && y >= rect.nY && y < rect.nY + rect.nHeight)
                continue;
            const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.nWidth + x) * 3];
            const int n = std::max({p[0], p[1], p[2]});
            if (n > nBrightest) {
                nBrightest = n;
                where = std::to_string(x) + ", " + std::to_string(y) + " from the bottom left";
            }
        }
    return {nBrightest, where};
}

// Pixels of `moved` that differ by more than 8 from `still` moved by the shift, where both have
// a pixel.
int DifferingWhenMovedBack(const Frame& moved, const Frame& still, const PixelShift& shift)
{
    int nDiffering = 0;
    for (int y = 0; y < moved.nHeight; ++y)
        for (int x = 0; x < moved.nWidth; ++x) {
            const int xs = x - shift.nX, ys = y - shift.nY;
            if (xs < 0 || ys < 0 || xs >= still.nWidth || ys >= still.nHeight)
                continue;
            const uint8_t* a = &moved.rgb[(static_cast<size_t>(y) * moved.nWidth + x) * 3];
            const uint8_t* b = &still.rgb[(static_cast<size_t>(ys) * still.nWidth + xs) * 3];
            for (int k = 0; k < 3; ++k)
                if (std::abs(a[k] - b[k]) > 8) {
                    ++nDiffering;
                    break;
                }
        }
    return nDiffering;
}

class PixelShiftTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(PixelShiftTest, StepsLeaveNoTrailAndNothingLitOutsideTheMovedView)
{
    const ShiftCase& c = GetParam();
    const int nWidth = c.trail.nWidth, nHeight = c.trail.nHeight;
    ShellFrameLoop loop;
    ASSERT_TRUE(loop.Start(c.nClock, nWidth, nHeight, c.trail.bBufferKept, {11, 57, 3, 3, 4, 2026}, true, 1400,
                           c.bKeepProportions));
    const ViewRect view = g_views.front();
    std::set<std::pair<int, int>> places;
    // After each step: lit only where the moved view and the view itself meet; what spills past
    // the view (into the bars, or off the window) is cleared.
    std::pair<int, std::string> brightestAfterSteps = {0, "nowhere"};
    for (int nTick = 0; nTick < 600; ++nTick) {
        const PixelShift before = g_pixelShift;
        loop.Tick();
        places.insert({g_pixelShift.nX, g_pixelShift.nY});
        if (g_pixelShift.nX != before.nX || g_pixelShift.nY != before.nY) {
            const auto lit = BrightestOutside(loop.Shown(), Intersection(view, ShiftView(view, g_pixelShift)));
            if (lit.first > brightestAfterSteps.first)
                brightestAfterSteps = {lit.first, lit.second + " after the step at tick " + std::to_string(nTick + 1)};
        }
    }
    EXPECT_EQ(brightestAfterSteps.first, 0) << "lit outside the moved view at " << brightestAfterSteps.second;
    const PixelShift shift = g_pixelShift;
    const PixelShift expected = PixelShiftAt(PixelShiftStep(loop.Now()), view.nWidth, view.nHeight);
    EXPECT_EQ(shift.nX, expected.nX);
    EXPECT_EQ(shift.nY, expected.nY);
    EXPECT_GE(places.size(), 5u) << "the picture took several steps";
    ASSERT_TRUE(shift.nX != 0 || shift.nY != 0) << "the run ends at a moved place";

    const Frame shown = loop.Shown();
    const Frame whole = loop.DrawWhole();
    const FrameComparison trail = CompareFrames(shown, whole);
    // As for the clocks' own no-trail check: a few pixels where a scissor box's edge cuts an
    // anti-aliased edge.
    EXPECT_LE(trail.nDiffering, nWidth * nHeight / 2000)
        << "worst difference " << trail.nWorst << " at pixel (" << trail.nWorstX << ", " << trail.nWorstY
        << ") from the top left";
    const auto [nBrightest, where] = BrightestOutside(shown, Intersection(view, ShiftView(view, shift)));
    EXPECT_EQ(nBrightest, 0) << "lit outside the moved view at " << where;

    // The same picture unshifted, moved by the shift, is the shifted one.
    g_pixelShift = {0, 0};
    SetDesignView(view);
    const Frame still = loop.DrawWhole();
    EXPECT_LE(DifferingWhenMovedBack(whole, still, shift), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, PixelShiftTest, testing::ValuesIn(ShiftCases()), ShiftCaseName);

} // namespace
