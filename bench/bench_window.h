// The frame benchmark's platform side (bench_window_win32.cpp, bench_window_linux.cpp, chosen by
// the build): a window covering the screen with the OpenGL context and the design view as the
// platform's shell makes them, the buffer probe, the swap, a model's frame as the shell draws
// it, and where the platform's shell can be timed from a window's creation, its start-up.
#pragma once
#include "clocks/Clock.h"

#include <string>
#include <vector>

struct BenchScreen {
    int nWidth = 0, nHeight = 0;   // the window's size in pixels, the design view's too
    bool bBufferKept = false;      // the buffer probe: a swap keeps the frame just shown
    std::string strPlatform;       // what the report says of the platform and its pixel format
};

// Opens the window and makes its context current, with the shell's fixed OpenGL state and its
// design view on clock. False with a line on stderr when there is no window or no context.
bool OpenBenchWindow(CClock& clock, BenchScreen& screen);
void CloseBenchWindow();

// The shell's frame function on this model at fSeconds (the swap is not part of it).
void DrawShellFrame(CClock& clock, float fSeconds);

void SwapBenchWindow();
// Handles the window's pending events, as a frame loop would between frames.
void PumpBenchWindow();

// The saver's start-up, from its window's creation to its first frame finished, run nRuns
// times (the first is the process's first): each row a step, its first run and the later ones.
// Empty where the platform's shell is not driven so.
struct StartupRow {
    const char* pszName;
    double dFirst;
    std::vector<double> later;
};
std::vector<StartupRow> MeasureStartup(int nRuns);
