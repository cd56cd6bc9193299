// The bird clock drawn with a real OpenGL context and read back, with the time and the sound
// player replaced by the tests.
#include "clocks/ClockVantrel.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/saver_shell.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

LocalTime s_now = {10, 8, 30, 16, 11, 2026};
bool ReadTestTime(LocalTime& time)
{
    time = s_now;
    return true;
}

std::mutex s_soundMutex;
std::vector<std::pair<int, unsigned>> s_sounds;
void RecordSound(int nId, unsigned nFlags)
{
    std::lock_guard<std::mutex> lock(s_soundMutex);
    s_sounds.emplace_back(nId, nFlags);
}
std::vector<std::pair<int, unsigned>> TakeSounds()
{
    std::lock_guard<std::mutex> lock(s_soundMutex);
    std::vector<std::pair<int, unsigned>> sounds;
    sounds.swap(s_sounds);
    return sounds;
}

class BirdClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(RecordSound);
        TakeSounds();
        s_now = {10, 8, 30, 16, 11, 2026};
    }
    void TearDown() override
    {
        StopChimeTasks();
        if (m_pClock) {
            delete m_pClock;
            m_pClock = nullptr;
            g_pClock = nullptr;
        }
        m_window.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }

    // The window, the context and the view as the shell makes them, and an initialised clock.
    void Start(int nWidth = 640, int nHeight = 480, bool bBufferKept = true, bool bTicTac = false)
    {
        ASSERT_TRUE(m_window.Create(nWidth, nHeight));
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_pClock = new CClockVantrel();
        g_pClock = m_pClock;
        ResizeView(nWidth, nHeight);
        InitGLState();
        m_pClock->m_bBufferKept = bBufferKept ? 1 : 0;
        m_pClock->m_bTicTac = bTicTac;
        m_pClock->m_bBellHours = true;
        m_pClock->m_bBellHalfHours = true;
        g_nBirdRedrawCount = 0;
        g_birdTicks = TickDetector();
        ASSERT_TRUE(m_pClock->Init());
    }

    // Draws the whole picture in a given state, with the scissor test off so that nothing but
    // the model's own choice of what to draw decides the result.
    Frame DrawInState(int32_t nState, float fSeconds)
    {
        m_pClock->m_nRedrawState = nState;
        glDisable(GL_SCISSOR_TEST);
        glLoadIdentity();
        m_pClock->Draw(fSeconds);
        Frame frame = ReadFrame(m_nWidth, m_nHeight);
        glDisable(GL_SCISSOR_TEST);
        return frame;
    }

    Frame DrawFull(float fSeconds) { return DrawInState(kRedrawFull, fSeconds); }

    void SetTime(int nHour, int nMinute, int nSecond)
    {
        s_now.nHour = nHour;
        s_now.nMinute = nMinute;
        s_now.nSecond = nSecond;
        m_pClock->Update();
    }

    GLTestWindow m_window;
    CClockVantrel* m_pClock = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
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

TEST_F(BirdClockTest, TicksInStepWithThePendulumButNotWhileTheBirdIsOut)
{
    Start(640, 480, true, true);
    TakeSounds();
    for (float fSeconds : {0.0f, 0.05f, 0.12f, 0.55f, 0.6f, 1.05f, 1.7f})
        DrawFull(fSeconds);
    const std::vector<std::pair<int, unsigned>> expected = {
        {141, 0x40005}, {135, 0x40005}, {141, 0x40005}, {135, 0x40005}};
    EXPECT_EQ(TakeSounds(), expected);
    m_pClock->m_bBirdOut = true;
    for (float fSeconds : {2.05f, 2.15f, 2.65f})
        DrawFull(fSeconds);
    EXPECT_TRUE(TakeSounds().empty());
    m_pClock->m_bBirdOut = false;
    DrawFull(2.7f); // the stored fraction is still 0.7 from before the call: nothing
    DrawFull(3.05f);
    DrawFull(3.15f);
    EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, unsigned>>{{141, 0x40005}}));
}

TEST_F(BirdClockTest, CallOnTheChangeToTheHourWithTheBirdOutThroughout)
{
    Start();
    SetTime(11, 59, 58);
    EXPECT_EQ(RunningChimeTasks(), 0);
    TakeSounds();
    SetTime(12, 0, 0);
    SetTime(12, 0, 1); // further updates in the same minute start nothing
    EXPECT_EQ(RunningChimeTasks(), 1);
    // The task marks the bird out as its first step, well inside its half-second pause.
    for (int i = 0; i < 40 && !m_pClock->m_bBirdOut; ++i)
        Sleep(5);
    EXPECT_TRUE(m_pClock->m_bBirdOut);
    const DWORD nStart = GetTickCount();
    while (RunningChimeTasks() > 0 && GetTickCount() - nStart < 5000)
        Sleep(10);
    EXPECT_FALSE(m_pClock->m_bBirdOut);
    std::vector<std::pair<int, unsigned>> expected = {{202, 0x40004}};
    for (int i = 0; i < 11; ++i)
        expected.push_back({203, 0x40004});
    expected.push_back({204, 0x40004});
    EXPECT_EQ(TakeSounds(), expected);

    m_pClock->m_bBellHalfHours = false;
    SetTime(12, 30, 0);
    EXPECT_EQ(RunningChimeTasks(), 0) << "half-hours bell off";
}

// A sound player whose synchronous plays last until they are stopped, as a long call would.
std::atomic<bool> s_bStopped{false};
void EndlessSound(int nId, unsigned nFlags)
{
    RecordSound(nId, nFlags);
    while (!s_bStopped.load())
        Sleep(5);
}

TEST_F(BirdClockTest, StoppingTheTasksEndsACallAtOnce)
{
    Start();
    SetSoundSink(EndlessSound);
    s_bStopped = false;
    SetTime(11, 59, 0);
    SetTime(12, 0, 0);
    Sleep(700); // past the pause, inside the first sound
    ASSERT_EQ(RunningChimeTasks(), 1);
    // Stopping the player (here: the endless sound noticing) must end the whole call.
    const DWORD nStart = GetTickCount();
    std::atomic<bool> bDone{false};
    HANDLE hStopper = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            StopChimeTasks();
            static_cast<std::atomic<bool>*>(p)->store(true);
            return 0;
        },
        &bDone, 0, nullptr);
    Sleep(100);
    s_bStopped = true;
    WaitForSingleObject(hStopper, 5000);
    CloseHandle(hStopper);
    EXPECT_TRUE(bDone.load());
    EXPECT_LT(GetTickCount() - nStart, 1500u);
    EXPECT_EQ(RunningChimeTasks(), 0);
    EXPECT_FALSE(m_pClock->m_bBirdOut);
    EXPECT_EQ(TakeSounds().size(), 1u) << "no sound after the stop";
}

} // namespace

namespace {

class BirdClockTrailTest : public BirdClockTest, public ::testing::WithParamInterface<TrailCase> {};

// Several hundred frames of the real cycle, with the hands moving, the bird going in and out
// and the pendulum swinging, must show the same picture as a fresh full redraw.
TEST_P(BirdClockTrailTest, PartialRedrawsLeaveNoTrails)
{
    const TrailCase c = GetParam();
    Start(c.nWidth, c.nHeight, c.bBufferKept);
    s_now = {11, 58, 0, 3, 4, 2026};
    m_pClock->m_bBellHours = false; // the test moves the bird itself
    float fSeconds = 0.0f;
    const Frame shown = RunRedrawCycle(
        *m_pClock, c.nWidth, c.nHeight, c.bBufferKept, 600,
        [&](int nFrame) {
            if (nFrame % 5 == 0) {
                s_now.nSecond += 7;
                if (s_now.nSecond >= 60) {
                    s_now.nSecond -= 60;
                    s_now.nMinute = (s_now.nMinute + 1) % 60;
                    s_now.nHour += s_now.nMinute == 0;
                }
            }
            m_pClock->m_bBirdOut = nFrame > 150 && nFrame < 330;
        },
        fSeconds);
    const FrameComparison diff = CompareFrames(shown, DrawFull(fSeconds));
    // Tolerance: a few pixels where the scissor box's integer edge cuts an anti-aliased edge.
    EXPECT_LE(diff.nDiffering, c.nWidth * c.nHeight / 2000) << "worst difference " << diff.nWorst << " at pixel ("
                                                             << diff.nWorstX << ", " << diff.nWorstY
                                                             << ") from the top left";
}

INSTANTIATE_TEST_SUITE_P(Windows, BirdClockTrailTest, ::testing::ValuesIn(kTrailCases),
                         [](const ::testing::TestParamInfo<TrailCase>& info) { return TrailCaseName(info.param); });

} // namespace
