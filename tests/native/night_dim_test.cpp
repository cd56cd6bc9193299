// Night mode's steps across the quiet time's edges and the factors they give.
#include "shell/night_dim.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Night mode switched on, with a quiet time from 22:00 to 7:00 that runs over midnight. The tests
// either let FollowNight move nStep between day (0) and night (kNightSteps), or set nStep
// themselves and check the colour factors that NightFactorsOf derives from it.
NightDim Night(bool bWarm = false, int32_t nBrightness = 30)
{
    NightDim night;
    night.bEnabled = true;
    night.nBrightness = nBrightness;
    night.bWarm = bWarm;
    night.nQuietFrom = 22 * 60;
    night.nQuietUntil = 7 * 60;
    return night;
}

TEST(NightDim, StartsWhereTheTimeIs)
{
    struct StartCase {
        bool bEnabled;
        int32_t nMinute;
        int32_t nStep;
    } aCases[] = {{true, 23 * 60, kNightSteps}, {true, 12 * 60, 0}, {false, 23 * 60, 0}, {true, 22 * 60, kNightSteps},
                  {true, 7 * 60, 0}};
    for (const StartCase& c : aCases) {
        // A fresh record for each case: its first FollowNight call goes straight to the step for
        // that time, with no gradual change. The quiet time includes its first minute, 22:00, but
        // not 7:00, where day begins.
        NightDim night = Night();
        night.bEnabled = c.bEnabled;
        FollowNight(night, c.nMinute, 0.0);
        EXPECT_EQ(night.nStep, c.nStep) << "minute " << c.nMinute << " enabled " << c.bEnabled;
    }
}

TEST(NightDim, CrossingAnEdgeTakesAMinuteInSmallSteps)
{
    for (bool bToNight : {true, false}) {
        NightDim night = Night();
        // This call settles the record one minute before the edge, so that the loop meets a
        // crossing and not a start.
        FollowNight(night, bToNight ? 21 * 60 + 59 : 6 * 60 + 59, 0.0);
        const int32_t nMinute = bToNight ? 22 * 60 : 7 * 60;
        int nSteps = 0;
        double dLast = -1.0;
        // The minute stays at the edge while the seconds run on for 120, about twice what the
        // change needs, so that a step too many would be counted.
        for (double dSeconds = 10.0; dSeconds < 130.0; dSeconds += 0.05) {
            const int32_t nBefore = night.nStep;
            if (FollowNight(night, nMinute, dSeconds)) {
                ++nSteps;
                EXPECT_EQ(std::abs(night.nStep - nBefore), 1);
                if (dLast < 0.0)
                    EXPECT_NEAR(dSeconds, 10.0, 1e-9) << "the first step comes at the edge";
                else
                    EXPECT_GE(dSeconds - dLast, kNightStepSeconds - 1e-9);
                dLast = dSeconds;
            }
        }
        EXPECT_EQ(nSteps, kNightSteps) << (bToNight ? "to night" : "to day");
        EXPECT_EQ(night.nStep, bToNight ? kNightSteps : 0);
        EXPECT_NEAR(dLast - 10.0, (kNightSteps - 1) * kNightStepSeconds, 1.0) << "about a minute";
    }
}

TEST(NightDim, Factors)
{
    struct FactorCase {
        bool bWarm;
        int32_t nBrightness, nStep;
        NightFactors factors;
    } aCases[] = {
        {false, 30, 0, {1.0f, 1.0f, 1.0f}},
        {false, 30, kNightSteps, {0.3f, 0.3f, 0.3f}},
        {false, 5, kNightSteps, {0.05f, 0.05f, 0.05f}},
        {false, 100, kNightSteps, {1.0f, 1.0f, 1.0f}},
        {true, 30, kNightSteps, {0.3f, 0.3f * kWarmGreen, 0.3f * kWarmBlue}},
        {false, 30, kNightSteps / 2, {0.65f, 0.65f, 0.65f}},
    };
    for (const FactorCase& c : aCases) {
        NightDim night = Night(c.bWarm, c.nBrightness);
        // Set directly, without FollowNight. Halfway to a brightness of 30 the factor is 1 - 0.7 /
        // 2 = 0.65.
        night.nStep = c.nStep;
        const NightFactors f = NightFactorsOf(night);
        EXPECT_NEAR(f.fRed, c.factors.fRed, 1e-6) << c.nBrightness << " step " << c.nStep;
        EXPECT_NEAR(f.fGreen, c.factors.fGreen, 1e-6) << c.nBrightness << " step " << c.nStep;
        EXPECT_NEAR(f.fBlue, c.factors.fBlue, 1e-6) << c.nBrightness << " step " << c.nStep;
    }
    // Warmth leaves red unscaled, so kWarmBlue is itself the ratio of blue to red.
    EXPECT_LE(kWarmBlue, 0.5f) << "warm: blue at most half of red, against the day's";
}

} // namespace
