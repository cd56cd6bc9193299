// The saver window's procedure: the OpenGL context, the 640 by 480 design view, the timer-driven
// start-up (probe, Init, frames) and the tear-down. The host calls ScreenSaverProc for every
// message of the saver window.
#pragma once

#include "clocks/Clock.h"
#include "shell/design_view.h"
#include "shell/frame_loop.h"
#include "shell/pixel_shift.h"
#include "shell/view_layout.h"

#include <cstdint>
#include <vector>
#include <windows.h>

LRESULT WINAPI ScreenSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

bool CreateGLContext(HWND hWnd);
void ReleaseGL(HGLRC hRC, HWND hWnd, HDC hDC);
// One design view over a client area of the given size.
void ResizeView(int nWidth, int nHeight);
// The model's design view (ApplyDesignView on g_pClock).
void SetDesignView(const ViewRect& view);
// The views of the window on the monitors, as the display settings ask; the model's first.
void LayOutWindowViews(HWND hWnd);
bool ProbeBufferRetention();
// The elapsed time from the frame clock, then the frame drawn at it.
void DrawFrame();
// The frame at the given elapsed seconds: the model's Draw in the views, from the identity.
void DrawFrameAt(float fSeconds);
// The model's Draw in the main view, then the other views brought up to date.
void DrawViews(float fSeconds);
// Moves the picture to the pixel shift's place at the local time, when the switch is on; a move
// makes the next frame a full redraw.
void FollowPixelShift();

// The frame loop's state (frame_loop.h); the names below are its fields.
extern FrameLoop g_frameLoop;
extern CClock*& g_pClock;           // the one clock model, owned
extern HDC g_hDC;                   // the saver window's device context
extern HGLRC g_hRC;                 // the rendering context, current on the window thread
extern int32_t& g_nStartupPhase;    // 0 probe, 1 Init, 2 frames
extern bool& g_bClockStarted;       // the model's Init succeeded: frames update and draw it
extern int32_t& g_nFramesSinceUpdate;
extern int64_t& g_nCounterStart;    // performance counter when the frame clock started
extern int64_t& g_nCounterNow;      // performance counter of the current frame
extern float& g_fSecondsPerCount;
extern int32_t g_nMonitorMode;        // which monitors show the clock, from the settings
extern bool g_bKeepProportions;       // views at the design's 4:3
extern std::vector<ViewRect>& g_views; // the design views; the model draws in the first
extern bool& g_bPixelShift;           // the picture follows the pixel shift's path
extern PixelShift& g_pixelShift;      // where the pixel shift has moved the picture
extern bool& g_bSkipUnchangedFrames;  // frames that would change no pixel are left out (tests turn it off)

// Seams for tests: the message box, the frame clock (the counter and its frequency) and the swap.
using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);
using SwapBuffersFunction = BOOL(WINAPI*)(HDC);
extern MessageBoxFunction g_pfnMessageBox;
extern CounterFunction g_pfnQueryPerformanceFrequency;
extern CounterFunction g_pfnQueryPerformanceCounter;
extern SwapBuffersFunction g_pfnSwapBuffers;

// The shell's fixed texts.
extern const char kUnknownClockText[];
