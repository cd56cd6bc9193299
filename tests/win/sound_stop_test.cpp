// Tear-down leaves no sound playing: stopping the tasks also stops a sound that no task plays,
// such as the alarm clock's looping tick, because Wine's player sometimes crashes a process that
// ends while a looping sound still plays.
#include "clocks/chime_tasks.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "clock_fixture.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

TEST(SoundStopTest, StoppingTheTasksStopsALoopingSound)
{
    SetSoundSink(nullptr);
    PlayClockSound(kSoundAlarmTicking, kPlayAsyncLoop);
    Sleep(300);
    ASSERT_TRUE(PlayerBusy()) << "the loop should be playing";
    StopChimeTasks();
    EXPECT_FALSE(PlayerBusy()) << "a sound still plays after the stop";
}

} // namespace
