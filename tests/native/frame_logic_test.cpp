// The shell's frame arithmetic and the hand angles.
#include "clocks/hand_angles.h"
#include "clocks/tick_detector.h"
#include "shell/frame_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(FrameLogic, ElapsedSecondsInDoubleThenFloat)
{
    const float fPerCount = static_cast<float>(1.0 / 10000000.0);
    EXPECT_FLOAT_EQ(ElapsedSeconds(25000000, 5000000, fPerCount),
                    static_cast<float>(20000000.0 * static_cast<double>(fPerCount)));
    EXPECT_EQ(ElapsedSeconds(123456789, 5, 0.0f), 0.0f); // no high-resolution counter
}

// What a minute of 10 ms frames looks like to the wall clocks when the frame clock has run for
// dStartSeconds: the pendulum's largest and smallest step between frames, and the ticks.
struct MinuteOfFrames {
    float fLargestStep = 0.0f;
    float fSmallestStep = 10.0f;
    std::vector<int> tics, tacs; // frame numbers
};

MinuteOfFrames RunMinute(double dStartSeconds, int64_t nFrequency)
{
    const float fPerCount = static_cast<float>(1.0 / static_cast<double>(nFrequency));
    const int64_t nCounterStart = 987654321;
    TickDetector detector;
    MinuteOfFrames minute;
    float fPrevSwing = 0.0f;
    for (int nFrame = 0; nFrame <= 6000; ++nFrame) {
        // Frames half-way between hundredths, so that no tick lies on a frame.
        const double dSeconds = dStartSeconds + nFrame * 0.01 + 0.005;
        const int64_t nCounter = nCounterStart + std::llround(dSeconds * static_cast<double>(nFrequency));
        const float fSeconds = ElapsedSeconds(nCounter, nCounterStart, fPerCount);
        const unsigned nTicks = DetectTicks(detector, fSeconds);
        if (nTicks & kTickTic)
            minute.tics.push_back(nFrame);
        if (nTicks & kTickTac)
            minute.tacs.push_back(nFrame);
        const float fSwing = PendulumSwing(fSeconds);
        if (nFrame > 0) {
            minute.fLargestStep = std::max(minute.fLargestStep, std::fabs(fSwing - fPrevSwing));
            minute.fSmallestStep = std::min(minute.fSmallestStep, std::fabs(fSwing - fPrevSwing));
        }
        fPrevSwing = fSwing;
    }
    return minute;
}

// After weeks of running, the pendulum still moves every frame and each second still has one tic
// and one tac, half a second apart, as in the first minute; also across the elapsed time's wrap.
TEST(FrameLogic, WeeksOfUptimeLookLikeTheFirstMinute)
{
    constexpr double kDay = 86400.0;
    const double adStarts[] = {13 * kDay, 49 * kDay, 13 * kDay + kElapsedWrapSeconds - 30.0,
                               49 * kDay + 12345.678};
    for (int64_t nFrequency : {int64_t{10000000}, int64_t{3579545}}) {
        const MinuteOfFrames first = RunMinute(0.0, nFrequency);
        ASSERT_EQ(first.tics.size(), 60u);
        ASSERT_EQ(first.tacs.size(), 60u);
        for (double dStart : adStarts) {
            const MinuteOfFrames later = RunMinute(dStart, nFrequency);
            const std::string row = std::to_string(dStart / kDay) + " days at " + std::to_string(nFrequency) + " Hz";
            EXPECT_GT(later.fSmallestStep, 0.0f) << row << ": the pendulum stood still for a frame";
            EXPECT_LE(later.fLargestStep, first.fLargestStep * 1.01f) << row << ": the pendulum jumped";
            ASSERT_EQ(later.tics.size(), first.tics.size()) << row;
            ASSERT_EQ(later.tacs.size(), first.tacs.size()) << row;
            for (size_t i = 0; i < later.tics.size(); ++i) {
                if (i > 0) {
                    EXPECT_EQ(later.tics[i] - later.tics[i - 1], 100) << row << ", tic " << i;
                }
                EXPECT_EQ(later.tacs[i] - later.tics[i], 50) << row << ", tac " << i;
            }
        }
    }
}

TEST(FrameLogic, UpdateBeforeEveryFifthFrame)
{
    int32_t nFrames = 0;
    for (int nFrame = 1; nFrame <= 20; ++nFrame)
        EXPECT_EQ(CountFrameForUpdate(nFrames), nFrame % 5 == 0) << nFrame;
}

TEST(FrameLogic, ProbeColourWithinTwoPerChannel)
{
    const signed char abSame[] = {5, 5, 0};
    const signed char abNear[] = {3, 7, 2};
    const signed char abFar[] = {8, 5, 0};
    const signed char abBlack[] = {0, 0, 0};
    EXPECT_TRUE(ProbeColourMatches(abSame));
    EXPECT_TRUE(ProbeColourMatches(abNear));
    EXPECT_FALSE(ProbeColourMatches(abFar));
    EXPECT_FALSE(ProbeColourMatches(abBlack));
}

TEST(HandAngles, Convention)
{
    struct Case {
        int nHour, nMinute, nSecond;
        double dOffset, dHour, dMinute;
    };
    const Case aCases[] = {
        {0, 0, 0, kOffsetHandPointsLeft, 90, 90},
        {12, 0, 0, kOffsetHandPointsLeft, 450, 90},
        {3, 0, 0, kOffsetHandPointsLeft, 180, 90},
        {18, 30, 0, kOffsetHandPointsLeft, 645, 270},
        {10, 59, 59, 0.0, 329.5, 359.9},
        {12, 30, 30, kOffsetHandPointsRight, 285, 93},
        {6, 30, 0, kOffsetHandPointsRight, 105, 90},
        {15, 0, 0, kOffsetHandPointsRight, 360, -90},
    };
    for (const Case& c : aCases) {
        EXPECT_NEAR(HourHandAngle(c.nHour, c.nMinute, c.dOffset), c.dHour, 1e-9) << c.nHour << ":" << c.nMinute;
        EXPECT_NEAR(MinuteHandAngle(c.nMinute, c.nSecond, c.dOffset), c.dMinute, 1e-9) << c.nMinute;
    }
}

} // namespace
