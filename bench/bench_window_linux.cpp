// The frame benchmark's window on Linux: the hack's own GLX window code on the display's root
// window (the whole screen, as under the daemon's -root), its buffer probe, and its frame: the
// model's Draw from the identity, as the hack's frame loop calls it.
#include "bench/bench_window.h"

#include "shell/buffer_probe.h"
#include "shell/design_view.h"
#include "shell/glx_window_linux.h"

#include <cstdio>
#include <string>

namespace {

GlxWindow s_glx; // the root window and the context on it

} // namespace

std::vector<StartupRow> MeasureStartup(int) { return {}; }

bool OpenBenchWindow(CClock& clock, BenchScreen& screen)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "frame_bench: no X display (is DISPLAY set?)\n");
        return false;
    }
    HackWindowChoice choice;
    choice.target = kTargetRoot;
    std::string strError;
    if (!CreateGlxWindow(pDisplay, choice, s_glx, strError)) {
        std::fprintf(stderr, "frame_bench: %s\n", strError.c_str());
        return false;
    }
    screen.nWidth = s_glx.nWidth;
    screen.nHeight = s_glx.nHeight;
    ApplyDesignView(clock, {0, 0, screen.nWidth, screen.nHeight});
    if (!InitGLState()) {
        std::fprintf(stderr, "frame_bench: the OpenGL state cannot be set\n");
        return false;
    }
    screen.bBufferKept = ProbeSwapKeepsFrame(SwapGlxWindow, &s_glx);
    screen.strPlatform = "Linux (GLX on the root window)";
    return true;
}

void CloseBenchWindow()
{
    glXMakeCurrent(s_glx.pDisplay, None, nullptr);
    glXDestroyContext(s_glx.pDisplay, s_glx.context);
    XCloseDisplay(s_glx.pDisplay);
    s_glx = GlxWindow();
}

void DrawShellFrame(CClock& clock, float fSeconds)
{
    glLoadIdentity();
    clock.Draw(fSeconds);
}

void SwapBenchWindow() { SwapGlxWindow(&s_glx); }

// Nothing on the root window asks for an answer.
void PumpBenchWindow()
{
    while (XPending(s_glx.pDisplay) > 0) {
        XEvent event;
        XNextEvent(s_glx.pDisplay, &event);
    }
}
