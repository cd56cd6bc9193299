// The Westminster clock drawn with a real OpenGL context and read back, with the time and the
// sound player replaced by the tests; its ticks, its chime thread and stopping it.
#include "clocks/ClockWestminster.h"
#include "clock_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;

class WestminsterClockTest : public ClockTest<CClockWestminster> {
protected:
    const std::atomic<bool>* BusyFlag() const override { return &m_pClock->m_bChiming; }

    // The masked case alone, as the model's case list draws it over a cleared buffer.
    Frame DrawCaseAlone()
    {
        glDisable(GL_SCISSOR_TEST);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(m_pClock->m_nListBase + CClockWestminster::kListCase);
        return ReadFrame(m_nWidth, m_nHeight);
    }
};

// Mean luminance along a ray from the hands' pivot (319, 162) between two radii, in a
// direction given in degrees clockwise from twelve.
double RayBrightness(const Frame& frame, double dDegrees, double dFrom, double dTo)
{
    const double dRadians = dDegrees * kPi / 180.0;
    double dSum = 0;
    int n = 0;
    for (double r = dFrom; r <= dTo; r += 1, ++n)
        dSum += frame.At(319 + r * std::sin(dRadians), 162 - r * std::cos(dRadians));
    return dSum / n;
}

// Direction of a hand, in degrees clockwise from twelve, from the ring between two radii: the
// centre of the darkness within 20 degrees of the darkest direction (the steel hands are dark
// on the white dial). The centre rather than the darkest ray, as a hand is shaded darker along
// one edge. Directions within 20 degrees of dSkip are left out.
double HandDirection(const Frame& frame, double dFrom, double dTo, double dSkip = 1000)
{
    double adBrightness[360];
    int nDarkest = 0;
    double dBare = 0;
    for (int d = 0; d < 360; ++d) {
        const bool bSkipped = std::fabs(std::remainder(d - dSkip, 360.0)) < 20;
        adBrightness[d] = bSkipped ? -1 : RayBrightness(frame, d, dFrom, dTo);
        if (bSkipped)
            continue;
        dBare = std::max(dBare, adBrightness[d]);
        if (adBrightness[nDarkest] < 0 || adBrightness[d] < adBrightness[nDarkest])
            nDarkest = d;
    }
    double dSum = 0, dWeight = 0;
    for (int i = -20; i <= 20; ++i) {
        const double dBrightness = adBrightness[(nDarkest + i + 360) % 360];
        if (dBrightness < 0)
            continue;
        dSum += i * (dBare - dBrightness);
        dWeight += dBare - dBrightness;
    }
    return nDarkest + dSum / dWeight;
}

TEST_F(WestminsterClockTest, HandsPointWhereTheSnapshotSays)
{
    Start();
    struct Case {
        int nHour, nMinute, nSecond;
        double dHourHand, dMinuteHand; // degrees clockwise from twelve: the model's angle + 90
    };
    const Case aCases[] = {
        {0, 0, 0, 0, 0},
        {3, 0, 0, 90, 0},
        {12, 30, 30, 15, 183}, // hour angle 285, minute angle 93
        {13, 0, 0, 30, 0},     // as one o'clock
        {10, 59, 59, 329.5, 359.9},
    };
    for (const Case& c : aCases) {
        SetTime(c.nHour, c.nMinute, c.nSecond);
        const Frame frame = DrawFull(0.0f);
        // Only the minute hand reaches past 44 units; the numerals begin at 55. The tolerances
        // take the shading (under 1 degree on the minute hand's ring, under 2 on the hour
        // hand's) and still tell the seconds' tenth of a degree per second apart.
        const double dMinuteHand = HandDirection(frame, 44, 52);
        EXPECT_NEAR(std::remainder(dMinuteHand - c.dMinuteHand, 360.0), 0, 1.5)
            << c.nHour << ":" << c.nMinute << ":" << c.nSecond << " minute hand at " << dMinuteHand;
        const double dSkip = std::fabs(std::remainder(c.dHourHand - c.dMinuteHand, 360.0)) < 20 ? 1000 : c.dMinuteHand;
        const double dHourHand = HandDirection(frame, 15, 35, dSkip);
        EXPECT_NEAR(std::remainder(dHourHand - c.dHourHand, 360.0), 0, 2.5)
            << c.nHour << ":" << c.nMinute << ":" << c.nSecond << " hour hand at " << dHourHand;
        EXPECT_LT(RayBrightness(frame, c.dHourHand, 15, 35), RayBrightness(frame, c.dHourHand + 120, 15, 35) - 60)
            << c.nHour << ":" << c.nMinute << " hour hand against the bare dial";
    }
}

// The pendulum's own pixels: a frame in the swing state (no hands, no banner) less the masked
// case alone. Behind the white of the mask the case only adds its glass, so this is exactly
// what the pendulum contributes; everywhere else it must be nothing.
struct PendulumPixels {
    Frame swing, caseAlone;
    int At(double dX, double dY) const { return swing.At(dX, dY) - caseAlone.At(dX, dY); }
};

// Horizontal centre of the rod in one design row of the window, from its own pixels.
double RodCentre(const PendulumPixels& pendulum, double dY)
{
    double dSum = 0, dWeight = 0;
    for (double x = 270; x < 370; x += 0.25) {
        if (pendulum.At(x, dY) > 5) {
            dSum += x;
            dWeight += 1;
        }
    }
    return dWeight > 0 ? dSum / dWeight : -1;
}

TEST_F(WestminsterClockTest, PendulumSwingsFourDegreesAndShowsOnlyThroughTheWindow)
{
    Start();
    const Frame caseAlone = DrawCaseAlone();
    struct Case {
        float fSeconds;
        double dDegrees; // positive: the bob to the left
    };
    const Case aCases[] = {{0.0f, 0}, {0.5f, 0}, {3.0f, 0}, {7.5f, 0}, {0.25f, 4}, {2.25f, 4}, {0.75f, -4}, {5.75f, -4}};
    for (const Case& c : aCases) {
        const PendulumPixels pendulum = {DrawInState(kRedrawSwing, c.fSeconds), caseAlone};
        const double dTan = std::tan(c.dDegrees * kPi / 180.0);
        for (double dY : {275.0, 315.0})
            EXPECT_NEAR(RodCentre(pendulum, dY), 320 - (dY - 165) * dTan, 1.0)
                << "rod at " << c.fSeconds << " s, row " << dY;
        // The bob's centre, 195 units below the pivot, is bright.
        const double dBobX = 320 - 195 * std::sin(c.dDegrees * kPi / 180.0);
        EXPECT_GT(pendulum.At(dBobX, 165 + 195 * std::cos(c.dDegrees * kPi / 180.0)), 40) << "bob at " << c.fSeconds;
        // Nothing of it outside the window (canvas x 270-370, y 260-400).
        long nOutside = 0;
        for (double y = 0; y < 480; y += 1)
            for (double x = 0; x < 640; x += 1)
                if (x < 270 || x >= 370 || y < 260 || y >= 400)
                    nOutside += std::abs(pendulum.At(x, y));
        EXPECT_EQ(nOutside, 0) << "pendulum outside the window at " << c.fSeconds << " s";
    }
}

TEST_F(WestminsterClockTest, BannerOnFullRedrawsAndHandsInStatesZeroToThree)
{
    Start();
    SetTime(3, 0, 0);
    const Frame swing = DrawInState(kRedrawSwing, 0.0f);
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands, kRedrawHandsBack}) {
        const Frame frame = DrawInState(nState, 0.0f);
        const bool bFull = nState == kRedrawFull || nState == kRedrawFullBack;
        if (bFull)
            EXPECT_GT(Difference(frame, swing, 5, 420, 137, 474), 132 * 54 * 5) << "banner in state " << nState;
        else
            EXPECT_EQ(Difference(frame, swing, 5, 420, 137, 474), 0) << "no banner in state " << nState;
        EXPECT_GT(Difference(frame, swing, 319, 150, 362, 174), 40 * 10 * 50) << "hour hand in state " << nState;
    }
    // The swing state draws no hands: the dial is bare where they would be.
    EXPECT_GT(RayBrightness(swing, 90, 15, 35), 180);
    EXPECT_GT(RayBrightness(swing, 0, 15, 52), 180);
}

TEST_F(WestminsterClockTest, EveryFrameLeavesTheMatricesAndStateAsItFoundThem)
{
    Start();
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands, kRedrawHandsBack, kRedrawSwing}) {
        for (float fSeconds : {0.0f, 0.25f, 0.3f, 0.75f}) {
            DrawInState(nState, fSeconds);
            GLint nModelview = 0, nProjection = 0, nTexture = 0, nMode = 0, nAttrib = 0, nSource = 0, nDest = 0;
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &nModelview);
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &nProjection);
            glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &nTexture);
            glGetIntegerv(GL_MATRIX_MODE, &nMode);
            glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &nAttrib);
            EXPECT_EQ(nModelview, 1) << nState << " at " << fSeconds;
            EXPECT_EQ(nProjection, 1) << nState << " at " << fSeconds;
            EXPECT_EQ(nTexture, 1) << nState << " at " << fSeconds;
            EXPECT_EQ(nMode, GL_MODELVIEW) << nState << " at " << fSeconds;
            EXPECT_EQ(nAttrib, 0) << nState << " at " << fSeconds;
            GLfloat afModelview[16], afTexture[16], afColour[4];
            glGetFloatv(GL_MODELVIEW_MATRIX, afModelview);
            glGetFloatv(GL_TEXTURE_MATRIX, afTexture);
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(afModelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << nState << " at " << fSeconds;
                EXPECT_EQ(afTexture[i], (i % 5 == 0) ? 1.0f : 0.0f) << nState << " at " << fSeconds;
            }
            // The rod's tint, blending and the blend function come back too.
            glGetFloatv(GL_CURRENT_COLOR, afColour);
            EXPECT_EQ(afColour[0] + afColour[1] + afColour[2] + afColour[3], 4.0f) << nState << " at " << fSeconds;
            glGetIntegerv(GL_BLEND_SRC, &nSource);
            glGetIntegerv(GL_BLEND_DST, &nDest);
            EXPECT_EQ(nSource, GL_SRC_ALPHA);
            EXPECT_EQ(nDest, GL_ONE_MINUS_SRC_ALPHA);
            EXPECT_TRUE(glIsEnabled(GL_BLEND));
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << nState << " at " << fSeconds;
        }
    }
}

TEST_F(WestminsterClockTest, ChimesOnTheChangeOfMinuteWithTheFlagSetThroughout)
{
    Start();
    struct Case {
        int nHour, nMinute;
        std::vector<int> sounds;
    };
    std::vector<int> noon = {139};
    noon.insert(noon.end(), 12, 140);
    const Case aCases[] = {{12, 0, noon}, {0, 0, {139}}, {13, 0, {139, 140}}, {9, 15, {137}}, {9, 30, {136}}, {9, 45, {138}}};
    for (const Case& c : aCases) {
        SetTime(c.nHour == 0 ? 23 : c.nHour, c.nMinute == 0 ? 59 : c.nMinute - 1, 58);
        // The closed gate holds the task in its first sound: the player returns at once, and a
        // task that has ended could no longer be counted.
        g_bSoundGateOpen = false;
        SetTime(c.nHour, c.nMinute, 0);
        SetTime(c.nHour, c.nMinute, 1); // further updates in the same minute start nothing
        ASSERT_TRUE(WaitForSounds(1, 5000)) << "no chime at " << c.nHour << ":" << c.nMinute;
        EXPECT_EQ(RunningChimeTasks(), 1) << c.nHour << ":" << c.nMinute;
        g_bSoundGateOpen = true;
        ASSERT_TRUE(WaitForChimeEnd(5000));
        EXPECT_FALSE(m_pClock->m_bChiming);
        std::vector<Sound> expected;
        for (int nId : c.sounds)
            expected.push_back({nId, kPlaySync, true}); // synchronous, each with the flag set
        EXPECT_EQ(TakeSounds(), expected) << c.nHour << ":" << c.nMinute;
    }

    m_pClock->m_bBellQuarterHours = false;
    SetTime(9, 14, 0);
    g_bSoundGateOpen = false; // a chime started by mistake could not end before it is counted
    SetTime(9, 15, 0);
    EXPECT_EQ(RunningChimeTasks(), 0) << "quarter-hours bell off";
}

} // namespace
