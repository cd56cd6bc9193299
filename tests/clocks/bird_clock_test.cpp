// The bird clock drawn with a real OpenGL context and read back, with the time and the sound
// player replaced by the tests.
#include "clocks/ClockVantrel.h"
#include "clock_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class BirdClockTest : public ClockTest<CClockVantrel> {
protected:
    const std::atomic<bool>* BusyFlag() const override { return &m_pClock->m_bBirdOut; }
};

// Mean luminance along a ray from the hands' pivot (323, 235), 12 to 26 units out.
double RayBrightness(const Frame& frame, double dDegreesFromTwelve)
{
    const double dRadians = dDegreesFromTwelve * 3.14159265358979 / 180.0;
    double dSum = 0;
    int n = 0;
    for (double r = 12; r <= 26; r += 1, ++n)
        dSum += frame.At(323 + r * std::sin(dRadians), 235 - r * std::cos(dRadians));
    return dSum / n;
}

TEST_F(BirdClockTest, HandsLieWhereTheyBelong)
{
    Start();
    struct Case {
        int nHour, nMinute;
        double dHourHand, dMinuteHand; // degrees clockwise from twelve
    };
    const Case aCases[] = {{3, 0, 90, 0}, {18, 30, 195, 180}, {9, 0, 270, 0}};
    for (const Case& c : aCases) {
        SetTime(c.nHour, c.nMinute, 0);
        const Frame frame = DrawFull(0.0f);
        // Where a hand lies the ray is brighter than on the side opposite to both hands.
        const double dEmpty = RayBrightness(frame, c.dHourHand + 120);
        EXPECT_GT(RayBrightness(frame, c.dHourHand), dEmpty + 30) << c.nHour << ":" << c.nMinute << " hour hand";
        EXPECT_GT(RayBrightness(frame, c.dMinuteHand), dEmpty + 30) << c.nHour << ":" << c.nMinute << " minute hand";
    }
}

// Horizontal centre of the bright pixels in one design row of the swing box.
double PendulumCentre(const Frame& frame, double dY)
{
    double dSum = 0, dWeight = 0;
    for (double x = 270; x < 370; x += 0.5) {
        if (frame.At(x, dY) > 30) {
            dSum += x;
            dWeight += 1;
        }
    }
    return dWeight > 0 ? dSum / dWeight : -1;
}

TEST_F(BirdClockTest, PendulumSwingsTwelveDegreesEachWay)
{
    Start();
    const double dY = 320 + 130 * std::cos(12 * 3.14159265358979 / 180); // near the bob
    const double dSide = 130 * std::sin(12 * 3.14159265358979 / 180);
    // The carved leaf is not quite symmetric: compare the swings with the rest position.
    const double dRest = PendulumCentre(DrawFull(0.0f), dY);
    EXPECT_NEAR(dRest, 320, 6);
    EXPECT_NEAR(PendulumCentre(DrawFull(0.25f), dY) - dRest, -dSide, 3) << "bob to the left at .25";
    EXPECT_NEAR(PendulumCentre(DrawFull(1.75f), dY) - dRest, dSide, 3) << "bob to the right at .75";
    EXPECT_NEAR(PendulumCentre(DrawFull(2.5f), dY), dRest, 1) << "straight down at half seconds";
}

TEST_F(BirdClockTest, BirdOnlyWhileOutAndOnlyInStatesZeroToThree)
{
    Start();
    const Frame in = DrawFull(0.0f);
    m_pClock->m_bBirdOut = true;
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands, kRedrawHandsBack})
        EXPECT_GT(Difference(DrawInState(nState, 0.0f), in, 308, 137, 371, 201), 64 * 64 * 10) << nState;
    const Frame swing = DrawInState(kRedrawSwing, 0.0f);
    const Frame swingIn = (m_pClock->m_bBirdOut = false, DrawInState(kRedrawSwing, 0.0f));
    EXPECT_EQ(Difference(swing, swingIn, 300, 130, 380, 210), 0);
}

TEST_F(BirdClockTest, BannerOnlyOnFullRedraws)
{
    Start();
    for (int32_t nState : {kRedrawFull, kRedrawFullBack})
        EXPECT_GT(Difference(DrawInState(nState, 0.0f), DrawInState(kRedrawSwing, 0.0f), 5, 420, 137, 474), 132 * 54 * 5);
    for (int32_t nState : {kRedrawHands, kRedrawHandsBack})
        EXPECT_EQ(Difference(DrawInState(nState, 0.0f), DrawInState(kRedrawSwing, 0.0f), 5, 420, 137, 474), 0);
}

TEST_F(BirdClockTest, FrameLeavesTheMatrixStacksAsItFoundThem)
{
    Start();
    for (int32_t nState : {kRedrawFull, kRedrawHands, kRedrawSwing}) {
        m_pClock->m_bBirdOut = nState == kRedrawHands;
        DrawInState(nState, 0.3f);
        GLint nModelview = 0, nProjection = 0, nTexture = 0, nMode = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &nModelview);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &nProjection);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &nTexture);
        glGetIntegerv(GL_MATRIX_MODE, &nMode);
        EXPECT_EQ(nModelview, 1);
        EXPECT_EQ(nProjection, 1);
        EXPECT_EQ(nTexture, 1);
        EXPECT_EQ(nMode, GL_MODELVIEW);
        GLfloat afMatrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, afMatrix);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(afMatrix[i], (i % 5 == 0) ? 1.0f : 0.0f);
        GLint nSource = 0;
        glGetIntegerv(GL_BLEND_SRC, &nSource);
        EXPECT_EQ(nSource, GL_SRC_ALPHA);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(BirdClockTest, CallOnTheChangeToTheHourWithTheBirdOutThroughout)
{
    Start();
    SetTime(11, 59, 58);
    EXPECT_EQ(RunningChimeTasks(), 0);
    TakeSounds();
    // The closed gate holds the task in its first sound, so that it is still there to be counted.
    g_bSoundGateOpen = false;
    SetTime(12, 0, 0);
    SetTime(12, 0, 1); // further updates in the same minute start nothing
    ASSERT_TRUE(WaitForSounds(1, 5000)) << "no call started";
    EXPECT_EQ(RunningChimeTasks(), 1);
    g_bSoundGateOpen = true;
    ASSERT_TRUE(WaitForChimeEnd(5000));
    EXPECT_FALSE(m_pClock->m_bBirdOut);
    std::vector<Sound> expected = {{202, kPlaySync, true}};
    for (int i = 0; i < 11; ++i)
        expected.push_back({203, kPlaySync, true});
    expected.push_back({204, kPlaySync, true}); // each with the bird out
    EXPECT_EQ(TakeSounds(), expected);

    m_pClock->m_bBellHalfHours = false;
    g_bSoundGateOpen = false; // a call started by mistake could not end before it is counted
    SetTime(12, 30, 0);
    EXPECT_EQ(RunningChimeTasks(), 0) << "half-hours bell off";
}

} // namespace
