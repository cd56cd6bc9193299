// The shell's frame arithmetic and the hand angles.
#include "clocks/hand_angles.h"
#include "shell/frame_logic.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameLogic, ElapsedSecondsInDoubleThenFloat)
{
    const float fPerCount = static_cast<float>(1.0 / 10000000.0);
    EXPECT_FLOAT_EQ(ElapsedSeconds(25000000, 5000000, fPerCount),
                    static_cast<float>(20000000.0 * static_cast<double>(fPerCount)));
    EXPECT_EQ(ElapsedSeconds(123456789, 5, 0.0f), 0.0f); // no high-resolution counter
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
