// Tear-down leaves no sound playing, with the system's own player: stopping the tasks also stops
// a sound that no task plays, such as the alarm clock's looping tick, because Wine's player
// sometimes crashes a process that ends while a looping sound still plays; and it ends a call or
// a chime in the middle of a sound.
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clocks/chime_tasks.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "clock_fixture.h"

#include <windows.h>
#include <mmsystem.h>
#include <gtest/gtest.h>

namespace {

std::atomic<bool> g_bEndlessAbandoned{false};

// True while the system player plays a sound: with SND_NOSTOP it then refuses another one.
inline bool PlayerBusy()
{
    const BOOL bPlayed = PlaySoundA(MAKEINTRESOURCEA(kSoundTic), nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP);
    if (bPlayed)
        PlaySoundA(nullptr, nullptr, 0);
    return !bPlayed;
}

// A player whose synchronous plays last until a stop reaches the system player: it records the
// request, plays the longest sound looping there and returns only once the player has fallen
// silent (or the test has given up on the stop).
// The longest sound (16 seconds) whatever was asked for: the player stays busy for longer than
// any wait of the tests even if it did not loop.
inline void EndlessSound(int nId, unsigned nFlags)
{
    RecordSound(nId, nFlags);
    PlaySoundA(MAKEINTRESOURCEA(kSoundFullHourMelody), nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP);
    while (PlayerBusy() && !g_bEndlessAbandoned.load())
        Sleep(5);
}

// Stops the tasks from another thread and reports whether that ended within nMilliseconds. A
// stop that never reaches the player leaves the endless sound playing: the sound is then
// abandoned, so that the test ends and fails instead of hanging.
inline bool StopTasksWithin(DWORD nMilliseconds)
{
    std::atomic<bool> bDone{false};
    HANDLE hStopper = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            StopChimeTasks();
            static_cast<std::atomic<bool>*>(p)->store(true);
            return 0;
        },
        &bDone, 0, nullptr);
    WaitForSingleObject(hStopper, nMilliseconds);
    const bool bStopped = bDone.load();
    g_bEndlessAbandoned = true;
    WaitForSingleObject(hStopper, INFINITE);
    CloseHandle(hStopper);
    PlaySoundA(nullptr, nullptr, 0);
    return bStopped;
}

TEST(SoundStopTest, StoppingTheTasksStopsALoopingSound)
{
    SetSoundSink(nullptr);
    PlayClockSound(kSoundAlarmTicking, kPlayAsyncLoop);
    Sleep(300);
    ASSERT_TRUE(PlayerBusy()) << "the loop should be playing";
    StopChimeTasks();
    EXPECT_FALSE(PlayerBusy()) << "a sound still plays after the stop";
}

class BirdCallStopTest : public ClockTest<CClockVantrel> {
protected:
    const std::atomic<bool>* BusyFlag() const override { return &m_pClock->m_bBirdOut; }
};

class WestminsterChimeStopTest : public ClockTest<CClockWestminster> {
protected:
    const std::atomic<bool>* BusyFlag() const override { return &m_pClock->m_bChiming; }
};

TEST_F(BirdCallStopTest, StoppingTheTasksEndsACallAtOnce)
{
    Start();
    g_bEndlessAbandoned = false;
    SetSoundSink(EndlessSound);
    SetTime(11, 59, 0);
    SetTime(12, 0, 0);
    ASSERT_TRUE(WaitForSounds(1, 5000)) << "no call started"; // past the pause, inside the first sound
    ASSERT_EQ(RunningChimeTasks(), 1);
    // The first sound lasts until the stop reaches the system player; then the whole call ends.
    EXPECT_TRUE(StopTasksWithin(1500)) << "the stop did not end the sound";
    EXPECT_EQ(RunningChimeTasks(), 0);
    EXPECT_FALSE(m_pClock->m_bBirdOut);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{202, kPlaySync, true}})) << "no sound after the stop";
}

TEST_F(WestminsterChimeStopTest, StoppingTheTasksEndsAChimeAtOnce)
{
    Start();
    g_bEndlessAbandoned = false;
    SetSoundSink(EndlessSound);
    SetTime(11, 59, 0);
    SetTime(12, 0, 0);
    ASSERT_TRUE(WaitForSounds(1, 5000)) << "no chime started";
    ASSERT_EQ(RunningChimeTasks(), 1);
    ASSERT_TRUE(m_pClock->m_bChiming);
    // The melody lasts until the stop reaches the system player; then the whole chime ends, with
    // none of its twelve strikes still to come.
    EXPECT_TRUE(StopTasksWithin(1500)) << "the stop did not end the sound";
    EXPECT_EQ(RunningChimeTasks(), 0);
    EXPECT_FALSE(m_pClock->m_bChiming);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{139, kPlaySync, true}})) << "no sound after the stop";
}

} // namespace
