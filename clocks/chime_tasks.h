// Threads that play a clock's call or chime while the window thread goes on drawing.
// The saver's tear-down stops them before it destroys the model they use, so that closing the
// saver during a call is immediate and no task ever touches a destroyed model.
#pragma once

using ChimeTaskBody = void (*)(void* pModel);

// Starts the body on a thread of its own; false when no thread could be started.
bool StartChimeTask(ChimeTaskBody pfnBody, void* pModel);

// Inside a task: waits, and returns false at once when the tasks are being stopped.
bool ChimePause(unsigned nMilliseconds);

// Inside a task: plays a sound synchronously, or nothing once the tasks are being stopped.
void ChimePlay(int nSoundId);

// Stops the sound that is playing, whether a task plays it or not, and waits until every task
// has ended. Later tasks run again.
void StopChimeTasks();

// Number of tasks still running (for tests).
int RunningChimeTasks();

// Tests hold a task's thread at its start, before its body runs, as a busy machine may; nullptr
// (the default) runs the body at once.
using ChimeTaskStartHook = void (*)();
void SetChimeTaskStartHook(ChimeTaskStartHook pfnHook);
