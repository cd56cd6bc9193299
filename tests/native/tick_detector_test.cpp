// Tic and tac detection.
#include "clocks/tick_detector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two consecutive frames within the first second (so the fractions are exactly the values
// given); returns the sounds of the second.
unsigned TicksAfter(float fStart, float fNext)
{
    TickDetector detector;
    EXPECT_EQ(DetectTicks(detector, fStart), kTickNone); // the first frame is silent
    return DetectTicks(detector, fNext);
}

TEST(TickDetector, ThresholdsAtATenthAndSixTenths)
{
    struct Case {
        float fPrev, fNext;
        unsigned nSounds;
    };
    const Case aCases[] = {
        {0.05f, 0.12f, kTickTic},
        {0.1f, 0.15f, kTickNone},           // the tic came on the frame at 0.1
        {0.55f, 0.6f, kTickTac},
        {0.05f, 0.7f, kTickTic | kTickTac}, // a long frame: both, tic first
        {0.95f, 0.02f, kTickNone},          // the turn of a second
        {0.3f, 0.65f, kTickTac},            // after a chime held the stored fraction at 0.3
    };
    for (const Case& c : aCases)
        EXPECT_EQ(TicksAfter(c.fPrev, c.fNext), c.nSounds) << c.fPrev << " -> " << c.fNext;
}

TEST(TickDetector, FirstFrameSilentWhateverItsFraction)
{
    for (float fSeconds : {0.0f, 0.1f, 0.6f, 3.99f}) {
        TickDetector detector;
        EXPECT_EQ(DetectTicks(detector, fSeconds), kTickNone);
        EXPECT_TRUE(detector.bSet);
    }
}

TEST(TickDetector, TwoTicksEverySecondAtSixtyFramesPerSecond)
{
    TickDetector detector;
    std::vector<unsigned> sounds;
    for (int nFrame = 0; nFrame < 600; ++nFrame) {
        if (unsigned n = DetectTicks(detector, nFrame / 60.0f))
            sounds.push_back(n);
    }
    ASSERT_EQ(sounds.size(), 20u); // ten seconds
    for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_EQ(sounds[i], i % 2 == 0 ? kTickTic : kTickTac);
}

TEST(TickDetector, FractionIsTakenInSinglePrecision)
{
    EXPECT_FLOAT_EQ(FractionOf(12.25f), 0.25f);
    EXPECT_FLOAT_EQ(FractionOf(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FractionOf(-1.25f), -0.25f); // truncation toward zero
}

} // namespace
