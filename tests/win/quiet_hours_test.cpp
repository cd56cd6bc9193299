// Quiet hours inside the real clock models, with the time and the sound player replaced by the
// tests: no call, chime or tick starts inside the quiet time, and a chime that is already
// playing when it begins plays to its end.
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clocks/bird_calls.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "shell/win32/saver_shell.h"
#include "win_test_util.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

std::mutex s_lock;
LocalTime s_now = {21, 59, 58, 3, 2, 2026};
std::vector<int> s_played;
HANDLE s_hFirstSoundPlaying = nullptr; // set while the first synchronous sound plays
HANDLE s_hLetFirstSoundEnd = nullptr;  // set by the test to end it

bool ReadTestTime(LocalTime& time)
{
    std::lock_guard<std::mutex> lock(s_lock);
    time = s_now;
    return true;
}

void SetTime(int nHour, int nMinute)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_now.nHour = nHour;
    s_now.nMinute = nMinute;
}

// Records each request; the first synchronous one lasts until the test lets it end, as a long
// melody would.
void RecordSound(int nId, unsigned nFlags)
{
    bool bFirstSync = false;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_played.push_back(nId);
        bFirstSync = nFlags == kPlaySync && s_played.size() == 1;
    }
    if (bFirstSync) {
        SetEvent(s_hFirstSoundPlaying);
        WaitForSingleObject(s_hLetFirstSoundEnd, 5000);
    }
}

std::vector<int> Played()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return s_played;
}

bool WaitForTasks(DWORD nMilliseconds)
{
    const DWORD nStart = GetTickCount();
    while (RunningChimeTasks() > 0 && GetTickCount() - nStart < nMilliseconds)
        Sleep(10);
    return RunningChimeTasks() == 0;
}

class QuietHoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_hFirstSoundPlaying = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        s_hLetFirstSoundEnd = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        s_played.clear();
        s_now = {21, 59, 58, 3, 2, 2026};
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(RecordSound);
        ASSERT_TRUE(m_window.Create(640, 480));
    }
    void TearDown() override
    {
        SetEvent(s_hLetFirstSoundEnd);
        StopChimeTasks();
        delete m_pClock;
        g_pClock = nullptr;
        m_window.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
        CloseHandle(s_hFirstSoundPlaying);
        CloseHandle(s_hLetFirstSoundEnd);
    }

    // A model of the clock with every sound switch on and quiet hours from..until.
    template <class Model> Model* Start(int nFrom, int nUntil)
    {
        auto* pClock = new Model();
        m_pClock = pClock;
        g_pClock = pClock; // the view writes the window's size into it
        ResizeView(640, 480);
        InitGLState();
        pClock->m_bBufferKept = 1;
        pClock->m_bTicTac = true;
        pClock->m_bBellHours = pClock->m_bBellHalfHours = pClock->m_bBellQuarterHours = true;
        pClock->m_bQuietHours = true;
        pClock->m_nQuietFrom = nFrom;
        pClock->m_nQuietUntil = nUntil;
        EXPECT_TRUE(pClock->Init());
        return pClock;
    }

    // Frames over a whole second of elapsed time: a tic and a tac unless the clock holds them.
    void DrawASecond(float& fSeconds)
    {
        for (int i = 0; i < 20; ++i) {
            fSeconds += 0.05f;
            m_pClock->Draw(fSeconds);
        }
    }

    GLTestWindow m_window;
    CClock* m_pClock = nullptr;
};

TEST_F(QuietHoursTest, BirdClockTicksUntilTheQuietTimeAndMakesNoCallInIt)
{
    auto* pClock = Start<CClockVantrel>(22 * 60, 7 * 60);
    float fSeconds = 0.0f;
    DrawASecond(fSeconds);
    EXPECT_EQ(Played(), (std::vector<int>{kSoundTic, kSoundTac})) << "21:59: ticks";

    SetTime(22, 0);
    pClock->Update();
    DrawASecond(fSeconds);
    EXPECT_EQ(RunningChimeTasks(), 0) << "no call at 22:00";
    EXPECT_FALSE(pClock->m_bBirdOut.load()) << "the bird stays in";
    EXPECT_EQ(Played().size(), 2u) << "no tick at 22:00";

    SetTime(6, 59);
    pClock->Update();
    SetTime(7, 0);
    SetEvent(s_hLetFirstSoundEnd);
    pClock->Update();
    EXPECT_TRUE(WaitForTasks(5000));
    const std::vector<int> played = Played();
    ASSERT_GE(played.size(), 4u);
    EXPECT_EQ(played[2], kSoundDoorOpens) << "the seven o'clock call";
    EXPECT_EQ(played.back(), kSoundLastCallDoorCloses);
    EXPECT_EQ(played.size(), 2u + 8u) << "the door, six calls, the last call";
    DrawASecond(fSeconds);
    EXPECT_EQ(Played().size(), 12u) << "ticks again after 07:00";
}

TEST_F(QuietHoursTest, ChimePlayingWhenTheQuietTimeBeginsPlaysToItsEnd)
{
    // Quiet from 12:01: the noon chime (melody and twelve strikes) starts before it.
    s_now = {11, 59, 58, 3, 2, 2026};
    auto* pClock = Start<CClockWestminster>(12 * 60 + 1, 7 * 60);
    SetTime(12, 0);
    pClock->Update();
    ASSERT_EQ(WaitForSingleObject(s_hFirstSoundPlaying, 5000), WAIT_OBJECT_0) << "the chime has started";
    SetTime(12, 1);
    pClock->Update();
    EXPECT_TRUE(pClock->IsQuietNow());
    SetEvent(s_hLetFirstSoundEnd);
    EXPECT_TRUE(WaitForTasks(5000));
    std::vector<int> expected = {139};
    expected.insert(expected.end(), 12, 140);
    EXPECT_EQ(Played(), expected);
}

TEST_F(QuietHoursTest, WestminsterPlaysNoChimeInTheQuietTimeAndKeepsItsSwitchesOutside)
{
    s_now = {21, 44, 58, 3, 2, 2026};
    auto* pClock = Start<CClockWestminster>(22 * 60, 7 * 60);
    pClock->m_bTicTac = false;
    pClock->m_bBellQuarterHours = false;
    SetEvent(s_hLetFirstSoundEnd);
    SetTime(21, 45);
    pClock->Update();
    SetTime(22, 0);
    pClock->Update();
    SetTime(6, 59);
    pClock->Update();
    SetTime(7, 0);
    pClock->Update();
    EXPECT_TRUE(WaitForTasks(30000));
    std::vector<int> expected = {139};
    expected.insert(expected.end(), 7, 140);
    EXPECT_EQ(Played(), expected) << "no quarter at 21:45 (switched off), nothing at 22:00, the seven o'clock chime";
}

} // namespace
