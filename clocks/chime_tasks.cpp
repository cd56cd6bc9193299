// The threads that play calls and chimes, and stopping them at tear-down.
#include "clocks/chime_tasks.h"

#include "clocks/sound_player.h"

#include <atomic>
#include <process.h>
#include <windows.h>

namespace {

struct ChimeTaskSlot {
    HANDLE hThread;         // the task's thread, kept until it has been waited for
    ChimeTaskBody pfnBody;  // what the thread runs
    void* pModel;           // the model it works on
};

constexpr int kMaxTasks = 4;
ChimeTaskSlot s_aTasks[kMaxTasks];
std::atomic<bool> s_bStopping{false};
HANDLE s_hStopEvent = nullptr; // manual reset: set while the tasks are being stopped
std::atomic<ChimeTaskStartHook> s_pfnStartHook{nullptr};

unsigned __stdcall RunTask(void* pSlot)
{
    auto* pTask = static_cast<ChimeTaskSlot*>(pSlot);
    if (const ChimeTaskStartHook pfnHook = s_pfnStartHook.load())
        pfnHook();
    pTask->pfnBody(pTask->pModel);
    return 0;
}

void ReapFinishedTasks()
{
    for (ChimeTaskSlot& task : s_aTasks) {
        if (task.hThread && WaitForSingleObject(task.hThread, 0) == WAIT_OBJECT_0) {
            CloseHandle(task.hThread);
            task.hThread = nullptr;
        }
    }
}

} // namespace

bool StartChimeTask(ChimeTaskBody pfnBody, void* pModel)
{
    if (!s_hStopEvent)
        s_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ReapFinishedTasks();
    for (ChimeTaskSlot& task : s_aTasks) {
        if (task.hThread)
            continue;
        task.pfnBody = pfnBody;
        task.pModel = pModel;
        const uintptr_t nThread = _beginthreadex(nullptr, 0, RunTask, &task, 0, nullptr);
        task.hThread = reinterpret_cast<HANDLE>(nThread);
        return task.hThread != nullptr;
    }
    return false;
}

bool ChimePause(unsigned nMilliseconds)
{
    if (s_bStopping.load(std::memory_order_relaxed))
        return false;
    if (!s_hStopEvent) {
        Sleep(nMilliseconds);
        return true;
    }
    return WaitForSingleObject(s_hStopEvent, nMilliseconds) == WAIT_TIMEOUT;
}

void ChimePlay(int nSoundId)
{
    if (!s_bStopping.load(std::memory_order_relaxed))
        PlayClockSound(nSoundId, kPlaySync);
}

void StopChimeTasks()
{
    s_bStopping.store(true, std::memory_order_relaxed);
    if (s_hStopEvent)
        SetEvent(s_hStopEvent);
    // NOTE: also a sound that no task plays, such as the alarm clock's loop: Wine's player
    // sometimes crashes the process (SIGSEGV) when it ends while a looping sound still plays.
    StopClockSound();
    for (ChimeTaskSlot& task : s_aTasks) {
        if (!task.hThread)
            continue;
        // NOTE: a task may have checked the flag just before it was set and be about to start
        // a sound: keep stopping the player until the thread is gone.
        do {
            StopClockSound();
        } while (WaitForSingleObject(task.hThread, 20) == WAIT_TIMEOUT);
        CloseHandle(task.hThread);
        task.hThread = nullptr;
    }
    if (s_hStopEvent)
        ResetEvent(s_hStopEvent);
    s_bStopping.store(false, std::memory_order_relaxed);
}

int RunningChimeTasks()
{
    ReapFinishedTasks();
    int nRunning = 0;
    for (const ChimeTaskSlot& task : s_aTasks)
        nRunning += task.hThread ? 1 : 0;
    return nRunning;
}

void SetChimeTaskStartHook(ChimeTaskStartHook pfnHook) { s_pfnStartHook.store(pfnHook); }
