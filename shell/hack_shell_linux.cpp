// The hack's loop: X events and 10 ms ticks, waited for together; each tick is one start-up step
// or one frame.
#include "shell/hack_shell_linux.h"

#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/sound_player.h"
#include "shell/design_view.h"
#include "shell/frame_loop.h"
#include "shell/glx_window_linux.h"
#include "shell/view_layout.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace {

constexpr int64_t kTickNanoseconds = 10 * 1000 * 1000;

// A stop request's byte wakes the loop (read end first); made by InstallHackStop.
int s_anStopPipe[2] = {-1, -1};
// Set as the Init phase starts: from then on sounds and chime tasks may run, and a stop goes
// through the loop, which stops them.
std::atomic<bool> s_bClockStarted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void OnStopSignal(int) { RequestHackStop(); }

struct HackShell {
    ClockSettings settings;       // the options, copied into the model before Init
    GlxWindow glx;                // window and context
    FrameLoop loop;               // the model and its frames
    bool bMapped = false;         // a window of its own is drawn on once it is on the screen
    bool bDone = false;           // the window closed or went away
};

int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The hack's side of the frame loop: the GLX swap, the monotonic clock, the options, and the
// back buffer's age as GLX reports it.
class HackFrameHost final : public FrameHost {
public:
    explicit HackFrameHost(HackShell& shell) : m_shell(shell) {}
    void SwapBuffers() override { SwapGlxWindow(&m_shell.glx); }
    int64_t ReadCounter() override { return MonotonicNanoseconds(); }
    float SecondsPerCount() override { return 1e-9f; }
    void ReadSettings(ClockSettings& settings) override { settings = m_shell.settings; }
    int32_t BackBufferAge() override { return GlxBackBufferAge(m_shell.glx); }

private:
    HackShell& m_shell;
};

// One design view over the whole window (XScreenSaver runs one hack per monitor), at 4:3 with
// black bars when proportions are kept.
void LayOutView(HackShell& shell)
{
    ChangeViews(shell.loop, LayOutViews({0, 0, shell.glx.nWidth, shell.glx.nHeight}, {}, -1, kMonitorsMain,
                                        shell.settings.bKeepProportions));
}

void OnTick(HackShell& shell, FrameHost& host)
{
    // From the Init phase on, sounds and chime tasks may run, and a stop goes through the loop.
    if (shell.loop.nStartupPhase == 1)
        s_bClockStarted = true;
    TickFrameLoop(shell.loop, host);
}

void OnConfigure(HackShell& shell, const XConfigureEvent& event)
{
    if (event.window != shell.glx.window ||
        (event.width == shell.glx.nWidth && event.height == shell.glx.nHeight))
        return;
    shell.glx.nWidth = event.width;
    shell.glx.nHeight = event.height;
    LayOutView(shell);
}

// Uncovered parts hold nothing the partial redraw would repaint.
void OnExpose(HackShell& shell, const XExposeEvent& event)
{
    if (event.count == 0)
        shell.loop.pClock->RedrawWholeView();
}

void OnClientMessage(HackShell& shell, const XClientMessageEvent& event)
{
    if (shell.glx.bOwnWindow && event.format == 32 && static_cast<Atom>(event.data.l[0]) == shell.glx.deleteAtom)
        shell.bDone = true;
}

void HandleEvent(HackShell& shell, XEvent& event)
{
    switch (event.type) {
    case ConfigureNotify:
        OnConfigure(shell, event.xconfigure);
        break;
    case Expose:
        OnExpose(shell, event.xexpose);
        break;
    case MapNotify:
        shell.bMapped = true;
        break;
    case KeyPress:
    case ButtonPress:
        // Only a window of its own asks for input: trying it out, any key or click closes it.
        shell.bDone = shell.glx.bOwnWindow;
        break;
    case ClientMessage:
        OnClientMessage(shell, event.xclient);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == shell.glx.window)
            shell.bDone = true;
        break;
    default:
        break;
    }
}

// Events and ticks until the window closes or a stop is asked for. The stop pipe is looked at
// before every tick, also when the frames fall behind, so that no frame starts after a stop. A
// tick that falls due while a frame is still drawn comes once; missed ticks are not made up.
void RunLoop(HackShell& shell, FrameHost& host)
{
    Display* pDisplay = shell.glx.pDisplay;
    int64_t nNextTick = MonotonicNanoseconds();
    for (;;) {
        while (!shell.bDone && XPending(pDisplay)) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            HandleEvent(shell, event);
        }
        if (shell.bDone)
            return;
        const bool bReady = shell.bMapped || !shell.glx.bOwnWindow;
        const int64_t nWait = bReady ? std::max<int64_t>(nNextTick - MonotonicNanoseconds(), 0) : 1000000000;
        pollfd aWaits[2] = {{ConnectionNumber(pDisplay), POLLIN, 0}, {s_anStopPipe[0], POLLIN, 0}};
        const timespec timeout = {static_cast<time_t>(nWait / 1000000000), static_cast<long>(nWait % 1000000000)};
        if (ppoll(aWaits, 2, &timeout, nullptr) > 0 && (aWaits[1].revents & POLLIN))
            return;
        const int64_t nNow = MonotonicNanoseconds();
        if (bReady && nNow >= nNextTick) {
            OnTick(shell, host);
            nNextTick = nNextTick + kTickNanoseconds > nNow ? nNextTick + kTickNanoseconds : nNow + kTickNanoseconds;
        }
    }
}

} // namespace

bool InstallHackStop()
{
    if (pipe2(s_anStopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
}

void RequestHackStop()
{
    // Nothing to stop yet: no sound has been asked for and no task started. The rest of the
    // start-up (the OpenGL library's loading, the probe) would take a good part of a second on a
    // loaded machine, on a window that may be gone.
    if (!s_bClockStarted)
        _exit(0);
    const char cByte = 1;
    [[maybe_unused]] const ssize_t nWritten = write(s_anStopPipe[1], &cByte, 1);
}

int RunHack(const ClockSettings& settings, const HackWindowChoice& choice, const char* pszDisplay)
{
    Display* pDisplay = XOpenDisplay(pszDisplay);
    if (!pDisplay) {
        const char* pszName = XDisplayName(pszDisplay);
        std::fprintf(stderr, "vantrel: cannot open the X display \"%s\"%s\n", pszName ? pszName : "",
                     pszName && *pszName ? "" : " (DISPLAY is not set)");
        return 1;
    }
    HackShell shell;
    shell.settings = settings;
    shell.loop.pClock = CreateClock(settings.nClock);
    shell.loop.bPixelShift = settings.bPixelShift;
    if (!shell.loop.pClock) {
        std::fputs("vantrel: not enough memory to load the clock\n", stderr);
        XCloseDisplay(pDisplay);
        return 1;
    }
    std::string strError;
    if (!CreateGlxWindow(pDisplay, choice, shell.glx, strError)) {
        // No message: the window went, which ends the hack as a stop does.
        if (strError.empty())
            return 0;
        std::fprintf(stderr, "vantrel: %s\n", strError.c_str());
        delete shell.loop.pClock;
        XCloseDisplay(pDisplay);
        return 1;
    }
    LayOutView(shell);
    InitGLState();
    HackFrameHost host(shell);
    RunLoop(shell, host);

    StopClockSound();
    StopChimeTasks();
    // NOTE: the model, the context, the window and the connection are left to the process's end:
    // the X server frees a client's resources when its connection closes. Releasing them one by
    // one took up to a tenth of a second on a loaded machine (the OpenGL library's tear-down),
    // and drew on a window that may be gone.
    return 0;
}
