// The chiming clocks' first trigger, inside Init: a model remembers the minute in which it was
// created, so a saver started inside a chime minute stays silent, while one whose minute turns
// between creation and Init chimes on time.
#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/win32/saver_shell.h"
#include "win_test_util.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

LocalTime s_now = {10, 0, 0, 3, 5, 2026};
bool s_bReadable = true;
bool ReadTestTime(LocalTime& time)
{
    time = s_now;
    return s_bReadable;
}

std::atomic<int> s_nSounds{0};
void CountSound(int, unsigned) { ++s_nSounds; }

TEST(StartingMinute, ChimesAtInitOnlyWhenTheMinuteTurnedSinceCreation)
{
    SetLocalTimeSource(ReadTestTime);
    SetSoundSink(CountSound);
    GLTestWindow window;
    ASSERT_TRUE(window.Create(640, 480));
    struct Case {
        const char* pszClock;
        int nClock;
        bool bReadableAtCreation;
        int nCreatedHour, nCreatedMinute, nCreatedSecond;
        int nInitHour, nInitMinute, nInitSecond;
        bool bChimes;
    };
    const Case aCases[] = {
        {"bird clock", 0, true, 12, 0, 10, 12, 0, 12, false},
        {"bird clock", 0, true, 10, 30, 40, 10, 30, 41, false},
        {"bird clock", 0, true, 11, 59, 59, 12, 0, 1, true},
        {"Westminster", 1, true, 12, 0, 10, 12, 0, 12, false},
        {"Westminster", 1, true, 10, 15, 5, 10, 15, 6, false},
        {"Westminster", 1, true, 10, 44, 59, 10, 45, 0, true},
        // Without a readable time at creation the minute starts at 0.
        {"Westminster", 1, false, 10, 30, 5, 10, 30, 6, true},
        {"Westminster", 1, false, 12, 0, 5, 12, 0, 6, false},
    };
    for (const Case& c : aCases) {
        s_bReadable = c.bReadableAtCreation;
        s_now = {c.nCreatedHour, c.nCreatedMinute, c.nCreatedSecond, 3, 5, 2026};
        CClock* pClock = CreateClock(c.nClock);
        ASSERT_NE(pClock, nullptr);
        g_pClock = pClock;
        ResizeView(640, 480);
        InitGLState();
        pClock->m_bBellHours = pClock->m_bBellHalfHours = pClock->m_bBellQuarterHours = true;
        s_bReadable = true;
        s_now = {c.nInitHour, c.nInitMinute, c.nInitSecond, 3, 5, 2026};
        s_nSounds = 0;
        ASSERT_TRUE(pClock->Init());
        // Let a task that started play its sounds (the bird pauses half a second first).
        const DWORD nStart = GetTickCount();
        while (RunningChimeTasks() > 0 && GetTickCount() - nStart < 5000)
            Sleep(10);
        EXPECT_EQ(s_nSounds > 0, c.bChimes)
            << c.pszClock << " created at " << c.nCreatedHour << ":" << c.nCreatedMinute << ":" << c.nCreatedSecond
            << (c.bReadableAtCreation ? "" : " (no time)") << ", Init at " << c.nInitHour << ":" << c.nInitMinute
            << ":" << c.nInitSecond;
        StopChimeTasks();
        delete pClock;
        g_pClock = nullptr;
    }
    window.Destroy();
    SetLocalTimeSource(nullptr);
    SetSoundSink(nullptr);
}

} // namespace
