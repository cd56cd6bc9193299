// A clock model driven through the saver shell's own frame loop (its timer tick, DrawFrame,
// the views, the swap), in a test window with a real OpenGL context, on a fake frame clock that
// moves on by 10 ms at each tick and a fake local time that runs with it. The swap is a seam that
// records what the screen shows and counts the frames swapped; for the exchanged behaviour it
// leaves the frame before last in the back buffer, as a swap that exchanges buffers does.
#pragma once
#include "clocks/local_time.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <cstdint>

class ShellFrameLoop {
public:
    // The model of clock nClock in a window of the given size, started as the shell's Init
    // phase does; the local time starts at `start` and runs nMillisecondsPerTick of local time
    // for each tick (10 unless a test wants the time to race). The view fills the window, or
    // keeps the design's proportions with black bars beside it. Sounds go nowhere.
    bool Start(int nClock, int nWidth, int nHeight, bool bBufferKept, const LocalTime& start, bool bPixelShift,
               int nMillisecondsPerTick = 10, bool bKeepProportions = false);
    // One timer tick through ScreenSaverProc.
    void Tick();
    void Stop();
    ~ShellFrameLoop() { Stop(); }

    // What the screen shows after the last tick, the frames swapped since Start, and the elapsed
    // seconds that the last tick's frame was given (drawn or not).
    const Frame& Shown() const;
    int Swaps() const;
    float Seconds() const;
    // The local time at the last tick.
    LocalTime Now() const;

    // The whole picture drawn afresh, in the view as the shell has placed it, at the last tick's
    // time and elapsed seconds: what every partial redraw since must add up to. Puts the back
    // buffer and the redraw state back, but the model's redraw counter and tick detection have
    // seen one more frame: call it at the end of a run.
    Frame DrawWhole();

private:
    GLTestWindow m_window;
    int m_nWidth = 0, m_nHeight = 0;
};
