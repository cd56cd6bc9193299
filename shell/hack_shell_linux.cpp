// The hack's loop: X events and 10 ms ticks, waited for together; each tick is one start-up step
// or one frame.
#include "shell/hack_shell_linux.h"

#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "gl_api.h"
#include "clocks/sound_player.h"
#include "shell/frame_logic.h"
#include "shell/buffer_probe.h"
#include "shell/design_view.h"
#include "shell/glx_window_linux.h"
#include "shell/pixel_shift.h"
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
    CClock* pClock = nullptr;     // the one clock model, owned
    bool bMapped = false;         // a window of its own is drawn on once it is on the screen
    bool bDone = false;           // the window closed or went away
    int32_t nStartupPhase = 0;    // 0 probe, 1 Init, 2 frames
    int32_t nFramesSinceUpdate = 0;
    int64_t nCounterStart = 0;    // monotonic nanoseconds when the frame clock started
    ViewRect view = {};           // the design view, unshifted
    PixelShift shift = {0, 0};    // where the pixel shift has moved the picture
};

int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One design view over the whole window (XScreenSaver runs one hack per monitor), at 4:3 with
// black bars when proportions are kept.
void LayOutView(HackShell& shell)
{
    const std::vector<ViewRect> views = LayOutViews({0, 0, shell.glx.nWidth, shell.glx.nHeight}, {}, -1,
                                                    kMonitorsMain, shell.settings.bKeepProportions);
    shell.view = views.front();
    shell.shift = {0, 0};
    ApplyDesignView(*shell.pClock, shell.view);
    shell.pClock->RedrawWholeView();
}

// Moves the picture to the pixel shift's place at the local time, when the option is on; a move
// redraws the whole picture.
void FollowPixelShift(HackShell& shell)
{
    LocalTime time;
    if (!shell.settings.bPixelShift || !ReadLocalTime(time))
        return;
    const PixelShift shift = PixelShiftAt(PixelShiftStep(time), shell.view.nWidth, shell.view.nHeight);
    if (shift.nX == shell.shift.nX && shift.nY == shell.shift.nY)
        return;
    shell.shift = shift;
    ApplyDesignView(*shell.pClock, ShiftView(shell.view, shift));
    shell.pClock->RedrawWholeView();
}

void RunProbePhase(HackShell& shell)
{
    shell.pClock->m_bBufferKept = ProbeSwapKeepsFrame(SwapGlxWindow, &shell.glx) ? 1 : 0;
    shell.nStartupPhase = 1;
}

void RunInitPhase(HackShell& shell)
{
    const ClockSettings& settings = shell.settings;
    CClock& clock = *shell.pClock;
    clock.m_bTicTac = settings.bTicTac;
    clock.m_bBellHours = settings.bBellHours;
    clock.m_bBellHalfHours = settings.bBellHalfHours;
    clock.m_bBellQuarterHours = settings.bBellQuarterHours;
    clock.m_bQuietHours = settings.bQuietHours;
    clock.m_nQuietFrom = settings.nQuietFrom;
    clock.m_nQuietUntil = settings.nQuietUntil;
    SetClockVolume(settings.nVolume);
    FollowPixelShift(shell);
    s_bClockStarted = true;
    clock.Init();
    shell.nCounterStart = MonotonicNanoseconds();
    shell.nStartupPhase = 2;
    shell.nFramesSinceUpdate = 0;
}

void RunFrame(HackShell& shell)
{
    if (CountFrameForUpdate(shell.nFramesSinceUpdate)) {
        FollowPixelShift(shell);
        shell.pClock->Update();
    }
    glLoadIdentity();
    const bool bWhole = !glIsEnabled(GL_SCISSOR_TEST);
    shell.pClock->Draw(ElapsedSeconds(MonotonicNanoseconds(), shell.nCounterStart, 1e-9f));
    if (bWhole)
        ClearPixelShiftSpill(shell.view, shell.shift);
    glFlush();
    SwapGlxWindow(&shell.glx);
}

void OnTick(HackShell& shell)
{
    switch (shell.nStartupPhase) {
    case 0:
        RunProbePhase(shell);
        break;
    case 1:
        RunInitPhase(shell);
        break;
    default:
        RunFrame(shell);
        break;
    }
}

void OnConfigure(HackShell& shell, const XConfigureEvent& event)
{
    if (event.window != shell.glx.window ||
        (event.width == shell.glx.nWidth && event.height == shell.glx.nHeight))
        return;
    shell.glx.nWidth = event.width;
    shell.glx.nHeight = event.height;
    LayOutView(shell);
    // The buffer probe reads the view's corner: the picture moves only once it has run.
    if (shell.nStartupPhase > 0)
        FollowPixelShift(shell);
}

// Uncovered parts hold nothing the partial redraw would repaint.
void OnExpose(HackShell& shell, const XExposeEvent& event)
{
    if (event.count == 0)
        shell.pClock->RedrawWholeView();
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
void RunLoop(HackShell& shell)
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
            OnTick(shell);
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
    shell.pClock = CreateClock(settings.nClock);
    if (!shell.pClock) {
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
        delete shell.pClock;
        XCloseDisplay(pDisplay);
        return 1;
    }
    LayOutView(shell);
    InitGLState();
    RunLoop(shell);

    StopClockSound();
    StopChimeTasks();
    // NOTE: the model, the context, the window and the connection are left to the process's end:
    // the X server frees a client's resources when its connection closes. Releasing them one by
    // one took up to a tenth of a second on a loaded machine (the OpenGL library's tear-down),
    // and drew on a window that may be gone.
    return 0;
}
