// The threads that play calls and chimes, and stopping them at tear-down. The standard library's
// threads serve every platform.
#include "clocks/chime_tasks.h"

#include "clocks/sound_player.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr int kMaxTasks = 4;

// Guards the two fields below; the condition tells of a task that ended or of a stop.
std::mutex s_lock;
std::condition_variable s_changed;
int s_nRunning = 0;      // tasks started and not yet ended
bool s_bStopping = false; // set while StopChimeTasks runs: pauses end, sounds are skipped
std::atomic<ChimeTaskStartHook> s_pfnStartHook{nullptr};

void RunTask(ChimeTaskBody pfnBody, void* pModel)
{
    if (const ChimeTaskStartHook pfnHook = s_pfnStartHook.load())
        pfnHook();
    pfnBody(pModel);
    // NOTE: told under the lock, so that StopChimeTasks, once it has seen the count fall, does
    // not return while this thread still uses the condition.
    const std::lock_guard<std::mutex> lock(s_lock);
    --s_nRunning;
    s_changed.notify_all();
}

} // namespace

bool StartChimeTask(ChimeTaskBody pfnBody, void* pModel)
{
    std::unique_lock<std::mutex> lock(s_lock);
    if (s_nRunning >= kMaxTasks)
        return false;
    try {
        // Detached: the count, not the thread object, tells when the task has ended.
        std::thread(RunTask, pfnBody, pModel).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++s_nRunning;
    return true;
}

bool ChimePause(unsigned nMilliseconds)
{
    std::unique_lock<std::mutex> lock(s_lock);
    return !s_changed.wait_for(lock, std::chrono::milliseconds(nMilliseconds), [] { return s_bStopping; });
}

void ChimePlay(int nSoundId)
{
    {
        const std::lock_guard<std::mutex> lock(s_lock);
        if (s_bStopping)
            return;
    }
    PlayClockSound(nSoundId, kPlaySync);
}

void StopChimeTasks()
{
    std::unique_lock<std::mutex> lock(s_lock);
    s_bStopping = true;
    s_changed.notify_all();
    lock.unlock();
    // NOTE: also a sound that no task plays, such as the alarm clock's loop: Wine's player
    // sometimes crashes the process (SIGSEGV) when it ends while a looping sound still plays.
    StopClockSound();
    lock.lock();
    // NOTE: a task may have checked the flag just before it was set and be about to start a
    // sound: keep stopping the player until every task is gone.
    while (!s_changed.wait_for(lock, std::chrono::milliseconds(20), [] { return s_nRunning == 0; })) {
        lock.unlock();
        StopClockSound();
        lock.lock();
    }
    s_bStopping = false;
}

int RunningChimeTasks()
{
    const std::lock_guard<std::mutex> lock(s_lock);
    return s_nRunning;
}

void SetChimeTaskStartHook(ChimeTaskStartHook pfnHook) { s_pfnStartHook.store(pfnHook); }
