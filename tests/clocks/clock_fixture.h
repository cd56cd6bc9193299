// The fixture that the clock models' tests share: the window, the context and the view as the
// shell makes them, the model under test with every bell switch on, the time set by the test,
// and a sound player that records what it is asked to play. Also the checks that more than one
// clock runs (every_clock_test.cpp runs them over the table of the clocks). The same tests build
// for Windows and for Linux: only the context is the platform's own (clock_context.h).
#pragma once
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "clocks/westminster_chimes.h"
#include "shell/design_view.h"
#include "clock_context.h"
#include "clock_frames.h"
#include "gl_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// ---- the time

inline LocalTime g_testTime;

inline bool ReadTestTime(LocalTime& time)
{
    time = g_testTime;
    return true;
}

// ---- the sound player

// A sound request as the player saw it, with the model's busy flag (a call or a chime in
// progress) at that moment.
struct Sound {
    int nId;
    unsigned nFlags;
    bool bBusy;
    bool operator==(const Sound& other) const
    {
        return nId == other.nId && nFlags == other.nFlags && bBusy == other.bBusy;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Sound& sound)
{
    return out << sound.nId << "/0x" << std::hex << sound.nFlags << std::dec << (sound.bBusy ? " busy" : "");
}

inline std::mutex g_soundMutex;
inline std::vector<Sound> g_sounds;
inline std::atomic<const std::atomic<bool>*> g_pBusyFlag{nullptr}; // read with each request
inline std::atomic<bool> g_bSoundGateOpen{true};

// Records a request. While the gate is closed a synchronous play does not return: the task
// that plays it stays running until the test opens the gate, so the test can count it.
inline void RecordSound(int nId, unsigned nFlags)
{
    {
        std::lock_guard<std::mutex> lock(g_soundMutex);
        const std::atomic<bool>* pBusy = g_pBusyFlag.load();
        g_sounds.push_back({nId, nFlags, pBusy && pBusy->load()});
    }
    while (nFlags == kPlaySync && !g_bSoundGateOpen.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

inline std::vector<Sound> TakeSounds()
{
    std::lock_guard<std::mutex> lock(g_soundMutex);
    std::vector<Sound> sounds;
    sounds.swap(g_sounds);
    return sounds;
}

// Waits until the player has been asked for at least nCount sounds not yet taken.
inline bool WaitForSounds(size_t nCount, int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(g_soundMutex);
            if (g_sounds.size() >= nCount)
                return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline bool WaitForChimeEnd(int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (RunningChimeTasks() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return RunningChimeTasks() == 0;
}

// ---- the task's start

inline std::atomic<bool> g_bTaskStartHeld{false};

// The tasks' start hook: while the test holds them, a task's thread waits before its body runs,
// as a thread that a busy machine has not yet scheduled would.
inline void HoldTaskStart()
{
    while (g_bTaskStartHeld.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// ---- the fixture

// The fixture over any model: NewClock makes the one under test.
class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(RecordSound);
        SetChimeTaskStartHook(HoldTaskStart);
        g_bTaskStartHeld = false;
        g_bSoundGateOpen = true;
        TakeSounds();
        g_testTime = {10, 8, 30, 16, 11, 2026};
    }
    void TearDown() override
    {
        g_bSoundGateOpen = true;
        g_bTaskStartHeld = false;
        StopChimeTasks();
        SetChimeTaskStartHook(nullptr);
        g_pBusyFlag = nullptr;
        delete m_pModel;
        m_pModel = nullptr;
        m_context.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }

    // A new model of the clock under test.
    virtual CClock* NewClock() = 0;
    // The model's busy flag (a call or a chime in progress), which the recorded sounds carry.
    virtual const std::atomic<bool>* BusyFlag() const { return nullptr; }

    // The window, the context and the view as the shell makes them, and an initialised clock
    // with every bell switch on. With no size, 640 by 480 or the test view (TestView).
    void Start(int nWidth = 0, int nHeight = 0, bool bBufferKept = true, bool bTicTac = false)
    {
        if (nWidth == 0) {
            const ViewSize view = TestView(640, 480);
            nWidth = view.nWidth;
            nHeight = view.nHeight;
        }
        ASSERT_TRUE(m_context.Create(nWidth, nHeight));
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_pModel = NewClock();
        ApplyDesignView(*m_pModel, {0, 0, nWidth, nHeight});
        InitGLState();
        m_pModel->m_bBufferKept = bBufferKept ? 1 : 0;
        m_pModel->m_bTicTac = bTicTac;
        m_pModel->m_bBellHours = true;
        m_pModel->m_bBellHalfHours = true;
        m_pModel->m_bBellQuarterHours = true;
        g_pBusyFlag = BusyFlag();
        ASSERT_TRUE(m_pModel->Init());
    }

    // Draws the whole picture in a given state, with the scissor test off so that nothing but
    // the model's own choice of what to draw decides the result.
    Frame DrawInState(int32_t nState, float fSeconds)
    {
        m_pModel->m_nRedrawState = nState;
        glDisable(GL_SCISSOR_TEST);
        glLoadIdentity();
        m_pModel->Draw(fSeconds);
        Frame frame = ReadFrame(m_nWidth, m_nHeight);
        glDisable(GL_SCISSOR_TEST);
        return frame;
    }

    Frame DrawFull(float fSeconds) { return DrawInState(kRedrawFull, fSeconds); }

    void SetTime(int nHour, int nMinute, int nSecond)
    {
        g_testTime.nHour = nHour;
        g_testTime.nMinute = nMinute;
        g_testTime.nSecond = nSecond;
        m_pModel->Update();
    }

    // The chime minute nHour:nMinute begins while the task's thread is held at its start: the
    // frames drawn meanwhile play no tick, which would cut the task's first sound. Released, the
    // task plays with the busy flag set and clears it at its end; then the ticks come back.
    void CheckNoTickBeforeTheTaskRuns(int nHour, int nMinute)
    {
        Start(640, 480, true, true);
        SetTime(nHour, nMinute - 1 < 0 ? 59 : nMinute - 1, 58);
        DrawFull(0.3f);
        TakeSounds();
        g_bTaskStartHeld = true;
        SetTime(nHour, nMinute, 0);
        ASSERT_EQ(RunningChimeTasks(), 1);
        for (float fSeconds : {0.65f, 1.05f, 1.15f, 1.65f}) // a tac, a tic and a tac are due
            DrawFull(fSeconds);
        EXPECT_EQ(TakeSounds(), std::vector<Sound>()) << "a tick before the task's thread ran";
        EXPECT_TRUE(g_pBusyFlag.load()->load());
        g_bTaskStartHeld = false;
        ASSERT_TRUE(WaitForChimeEnd(60000));
        EXPECT_FALSE(g_pBusyFlag.load()->load()) << "the task clears the flag at its end";
        const std::vector<Sound> played = TakeSounds();
        ASSERT_FALSE(played.empty()) << "the task played nothing";
        for (const Sound& sound : played)
            EXPECT_EQ(sound, (Sound{sound.nId, kPlaySync, true}));
        DrawFull(2.7f);
        EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{kSoundTac, kPlayAsync, false}}));
    }

    // The chime minute nHour:nMinute begins while no task can start (every task slot is taken by
    // a held task): the busy flag stays clear and the ticks go on.
    void CheckFailedStartLeavesTheTicksOn(int nHour, int nMinute)
    {
        Start(640, 480, true, true);
        SetTime(nHour, nMinute - 1 < 0 ? 59 : nMinute - 1, 58);
        DrawFull(0.3f);
        TakeSounds();
        g_bTaskStartHeld = true;
        int nHeld = 0;
        while (nHeld < 64 && StartChimeTask([](void*) {}, nullptr))
            ++nHeld;
        ASSERT_LT(nHeld, 64) << "tasks without a limit";
        SetTime(nHour, nMinute, 0);
        EXPECT_EQ(RunningChimeTasks(), nHeld) << "no task could start";
        EXPECT_FALSE(g_pBusyFlag.load()->load());
        DrawFull(0.7f);
        EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{kSoundTac, kPlayAsync, false}}));
        g_bTaskStartHeld = false;
        ASSERT_TRUE(WaitForChimeEnd(5000));
    }

    // Several hundred frames of the real cycle, with the hands moving (7 seconds at every
    // Update) and the pendulum or the head swinging, must show the same picture as a fresh full
    // redraw. pfnMoveModel(nFrame) moves the model's own parts; no call or chime task runs.
    void CheckNoTrails(const TrailCase& c, const std::function<void(int nFrame)>& pfnMoveModel)
    {
        Start(c.nWidth, c.nHeight, c.bBufferKept);
        g_testTime = {11, 58, 0, 3, 4, 2026};
        m_pModel->m_bBellHours = false; // the test moves the model itself
        float fSeconds = 0.0f;
        const Frame shown = RunRedrawCycle(
            *m_pModel, c.nWidth, c.nHeight, c.bBufferKept, 600,
            [&](int nFrame) {
                if (nFrame % 5 == 0) {
                    g_testTime.nSecond += 7;
                    if (g_testTime.nSecond >= 60) {
                        g_testTime.nSecond -= 60;
                        g_testTime.nMinute = (g_testTime.nMinute + 1) % 60;
                        g_testTime.nHour += g_testTime.nMinute == 0;
                    }
                }
                if (pfnMoveModel)
                    pfnMoveModel(nFrame);
            },
            fSeconds);
        const FrameComparison diff = CompareFrames(shown, DrawFull(fSeconds));
        // Tolerance: a few pixels where the scissor box's integer edge cuts an anti-aliased edge.
        EXPECT_LE(diff.nDiffering, c.nWidth * c.nHeight / 2000)
            << "worst difference " << diff.nWorst << " at pixel (" << diff.nWorstX << ", " << diff.nWorstY
            << ") from the top left";
    }

    ClockContext m_context;
    CClock* m_pModel = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
};

// The fixture over one model class, which the tests of that clock alone use.
template <class TClock>
class ClockTest : public ClockFixture {
protected:
    CClock* NewClock() override { return m_pClock = new TClock(); }
    void TearDown() override
    {
        ClockFixture::TearDown();
        m_pClock = nullptr;
    }

    TClock* m_pClock = nullptr;
};

// A no-trail case where a test's parameter is printed.
inline void PrintTo(const TrailCase& c, std::ostream* pOut) { *pOut << TrailCaseName(c); }
