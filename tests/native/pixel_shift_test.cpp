// The pixel shift's path: its reach at several view sizes, one pixel per step, its period, its
// place by the local calendar, and the strips that a shifted picture spills outside its view.
#include "shell/pixel_shift.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct ViewSize {
    int32_t nWidth, nHeight;
};

const ViewSize kViews[] = {{1920, 1080}, {1024, 768}, {3840, 2160}, {640, 480}, {152, 112}, {1080, 1920}, {1280, 60}};

TEST(PixelShift, ReachIsOnePointFivePercentOfTheSideAtMostTwentyFourPixels)
{
    const struct {
        int32_t nSide, nReach;
    } kCases[] = {{0, 0},     {-5, 0},    {66, 0},    {67, 1},    {112, 1},   {152, 2},   {480, 7},   {640, 9},
                  {768, 11},  {1024, 15}, {1080, 16}, {1599, 23}, {1600, 24}, {1920, 24}, {2160, 24}, {7680, 24}};
    for (const auto& c : kCases)
        EXPECT_EQ(PixelShiftReach(c.nSide), c.nReach) << c.nSide;
}

// Over one period and a half from several starting steps: within the reach each way, using all
// of it, and one pixel across or down at each step.
TEST(PixelShift, StaysWithinItsReachAndMovesOnePixelAStep)
{
    for (const ViewSize& view : kViews) {
        SCOPED_TRACE(testing::Message() << view.nWidth << "x" << view.nHeight);
        const int32_t nReachX = PixelShiftReach(view.nWidth);
        const int32_t nReachY = PixelShiftReach(view.nHeight);
        const int64_t nPeriod = PixelShiftPeriod(view.nWidth, view.nHeight);
        for (int64_t nStart : {int64_t{0}, int64_t{4843}, int64_t{20450} * 8640 + 3651}) {
            int32_t nFarthestX = 0, nFarthestY = 0;
            PixelShift previous = PixelShiftAt(nStart, view.nWidth, view.nHeight);
            for (int64_t n = nStart + 1; n <= nStart + nPeriod * 3 / 2 + 2; ++n) {
                const PixelShift shift = PixelShiftAt(n, view.nWidth, view.nHeight);
                ASSERT_LE(std::abs(shift.nX), nReachX) << "step " << n;
                ASSERT_LE(std::abs(shift.nY), nReachY) << "step " << n;
                const int nMoved = std::abs(shift.nX - previous.nX) + std::abs(shift.nY - previous.nY);
                const bool bAxisStill = (n % 2 == 1 ? nReachX : nReachY) == 0;
                ASSERT_EQ(nMoved, bAxisStill ? 0 : 1) << "step " << n;
                nFarthestX = std::max(nFarthestX, std::abs(shift.nX));
                nFarthestY = std::max(nFarthestY, std::abs(shift.nY));
                previous = shift;
            }
            EXPECT_EQ(nFarthestX, nReachX);
            EXPECT_EQ(nFarthestY, nReachY);
        }
    }
}

// The path comes back to where it was after its period and after no shorter run of steps.
TEST(PixelShift, ClosesAfterItsPeriodAndNoSooner)
{
    const struct {
        ViewSize view;
        int64_t nPeriod; // steps of ten seconds
    } kCases[] = {
        {{1920, 1080}, 384},  // reaches 24 and 16: 64 minutes
        {{1024, 768}, 1320},  // 15 and 11
        {{3840, 2160}, 192},  // 24 both ways
        {{640, 480}, 504},    // 9 and 7
        {{152, 112}, 16},     // 2 and 1
        {{1280, 60}, 152},    // 19 across, none down
        {{60, 40}, 1},        // no room to move
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.view.nWidth << "x" << c.view.nHeight);
        ASSERT_EQ(PixelShiftPeriod(c.view.nWidth, c.view.nHeight), c.nPeriod);
        auto at = [&](int64_t n) { return PixelShiftAt(n, c.view.nWidth, c.view.nHeight); };
        for (int64_t nPeriod = 1; nPeriod <= c.nPeriod; ++nPeriod) {
            bool bRepeats = true;
            for (int64_t n = 0; n < c.nPeriod && bRepeats; ++n)
                bRepeats = at(n).nX == at(n + nPeriod).nX && at(n).nY == at(n + nPeriod).nY;
            EXPECT_EQ(bRepeats, nPeriod == c.nPeriod) << "after " << nPeriod << " steps";
            if (bRepeats)
                break;
        }
    }
}

// Ten-second steps of the local calendar: the same place at the same local time whenever the
// saver started, the next step ten seconds on, and no jump over midnight, a month's end or a
// leap day.
TEST(PixelShift, FollowsTheLocalTime)
{
    const struct {
        LocalTime time; // hour, minute, second, day, month (0 January), year
        int64_t nStep;
    } kCases[] = {
        {{0, 0, 0, 1, 0, 1970}, 0},
        {{0, 0, 9, 1, 0, 1970}, 0},
        {{0, 0, 10, 1, 0, 1970}, 1},
        {{23, 59, 59, 1, 0, 1970}, 8639},
        {{0, 0, 0, 2, 0, 1970}, 8640},
        {{0, 0, 0, 1, 2, 2000}, int64_t{11017} * 8640}, // 1 March 2000, after a leap day
        {{10, 8, 30, 25, 0, 2026}, int64_t{20478} * 8640 + 3651},
        {{0, 0, 0, 31, 11, 1969}, -8640},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(PixelShiftStep(c.time), c.nStep) << c.time.nYear << "-" << c.time.nMonth + 1 << "-" << c.time.nDay
                                                   << " " << c.time.nHour << ":" << c.time.nMinute << ":"
                                                   << c.time.nSecond;
    const struct {
        LocalTime before, after;
    } kTurns[] = {
        {{23, 59, 59, 31, 11, 2026}, {0, 0, 0, 1, 0, 2027}},
        {{23, 59, 50, 28, 1, 2027}, {0, 0, 0, 1, 2, 2027}},
        {{23, 59, 50, 28, 1, 2028}, {0, 0, 0, 29, 1, 2028}},
        {{23, 59, 50, 29, 1, 2028}, {0, 0, 0, 1, 2, 2028}},
        {{23, 59, 50, 30, 3, 2026}, {0, 0, 0, 1, 4, 2026}},
    };
    for (const auto& t : kTurns)
        EXPECT_EQ(PixelShiftStep(t.after) - PixelShiftStep(t.before), 1) << t.after.nYear << "-" << t.after.nMonth + 1;
}

TEST(PixelShift, SpillsAStripBesideAndOneAboveOrBelowTheView)
{
    const ViewRect view = {240, 0, 1440, 1080};
    auto same = [](const ViewRect& a, const ViewRect& b) {
        return a.nX == b.nX && a.nY == b.nY && a.nWidth == b.nWidth && a.nHeight == b.nHeight;
    };
    const struct {
        PixelShift shift;
        std::vector<ViewRect> strips;
    } kCases[] = {
        {{0, 0}, {}},
        {{5, 0}, {{1680, 0, 5, 1080}}},
        {{-5, 0}, {{235, 0, 5, 1080}}},
        {{0, 3}, {{240, 1080, 1440, 3}}},
        {{0, -3}, {{240, -3, 1440, 3}}},
        {{24, -16}, {{1680, -16, 24, 1080}, {264, -16, 1440, 16}}},
        {{-24, 16}, {{216, 16, 24, 1080}, {216, 1080, 1440, 16}}},
    };
    for (const auto& c : kCases) {
        const std::vector<ViewRect> strips = PixelShiftSpill(view, c.shift);
        ASSERT_EQ(strips.size(), c.strips.size()) << c.shift.nX << ", " << c.shift.nY;
        for (size_t i = 0; i < strips.size(); ++i)
            EXPECT_TRUE(same(strips[i], c.strips[i]))
                << c.shift.nX << ", " << c.shift.nY << ": strip " << i << " " << strips[i].nX << "," << strips[i].nY
                << " " << strips[i].nWidth << "x" << strips[i].nHeight;
    }
}

} // namespace
