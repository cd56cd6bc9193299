// The OpenGL context of the clock models' tests: a shown window of the given size with a
// double-buffered context made current, as the platform's shell makes it. Each platform has its
// own file (clock_context_win32.cpp: WGL; clock_context_linux.cpp: GLX on the X
// display that DISPLAY names), so that the same tests run on both.
#pragma once

class ClockContext {
public:
    ClockContext() = default;
    ClockContext(const ClockContext&) = delete;
    ClockContext& operator=(const ClockContext&) = delete;
    ~ClockContext() { Destroy(); }

    // False, with nothing left behind, when the window or its context cannot be made.
    bool Create(int nWidth, int nHeight);
    void Destroy();

private:
    struct Window;
    Window* m_pWindow = nullptr;
};
