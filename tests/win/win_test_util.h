// Helpers shared by the Windows tests: a window with a real OpenGL context, pixel read-back.
#pragma once
#include <windows.h>

#include <cstdint>

// A top-level window of the given client size, shown, with its message queue pumped.
// bPump: dispatch its first messages (a timer made in WM_CREATE may tick then).
HWND CreateTestWindow(int nWidth, int nHeight, WNDPROC pfnProc = DefWindowProcA, const char* pszTitle = "test",
                      bool bPump = true);

// Dispatches pending messages for up to nMilliseconds.
void PumpMessages(DWORD nMilliseconds);

// A window with a double-buffered OpenGL context made current, set up as the saver does:
// design view, initial state.
struct GLTestWindow {
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    HGLRC hRC = nullptr;
    bool Create(int nWidth, int nHeight);
    void Destroy();
};

struct Rgb {
    uint8_t r, g, b;
};

// Reads one pixel of the back buffer in window coordinates with y down from the top.
Rgb ReadPixel(int nX, int nY, int nHeight);
