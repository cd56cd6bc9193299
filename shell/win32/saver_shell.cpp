// The saver window's procedure: GL context, design view, start-up, frames, tear-down.
#include "shell/win32/saver_shell.h"

#include "clocks/chime_tasks.h"
#include "settings/settings_store_win32.h"
#include "shell/buffer_probe.h"
#include "shell/frame_loop.h"
#include "shell/win32/saver_host.h"
#include "shell/view_layout.h"

#include <GL/gl.h>


FrameLoop g_frameLoop;
CClock*& g_pClock = g_frameLoop.pClock;
HDC g_hDC = nullptr;
HGLRC g_hRC = nullptr;
int32_t& g_nStartupPhase = g_frameLoop.nStartupPhase;
bool& g_bClockStarted = g_frameLoop.bClockStarted;
int32_t& g_nFramesSinceUpdate = g_frameLoop.nFramesSinceUpdate;
int64_t& g_nCounterStart = g_frameLoop.nCounterStart;
int64_t& g_nCounterNow = g_frameLoop.nCounterNow;
float& g_fSecondsPerCount = g_frameLoop.fSecondsPerCount;
int32_t g_nMonitorMode = kMonitorsMain;
bool g_bKeepProportions = false;
std::vector<ViewRect>& g_views = g_frameLoop.views;
bool& g_bPixelShift = g_frameLoop.bPixelShift;
PixelShift& g_pixelShift = g_frameLoop.pixelShift;
bool& g_bSkipUnchangedFrames = g_frameLoop.bSkipUnchangedFrames;

MessageBoxFunction g_pfnMessageBox = MessageBoxA;
CounterFunction g_pfnQueryPerformanceFrequency = QueryPerformanceFrequency;
CounterFunction g_pfnQueryPerformanceCounter = QueryPerformanceCounter;
SwapBuffersFunction g_pfnSwapBuffers = SwapBuffers;

// The French line is Windows-1252: \xE9 is e acute.
const char kUnknownClockText[] = "Unknown clock: Please configure the screen saver.\n\n"
                                 "Horloge inconnue: Veuillez reconfigurer l'\xE9" "cran de veille.";

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMilliseconds = 10;

void ReportSetupFailure(HWND hWnd, const char* pszText)
{
    g_pfnMessageBox(hWnd, pszText, "ERROR", MB_OK | MB_ICONWARNING);
}

void ReportReleaseFailure(HWND hWnd, const char* pszText)
{
    g_pfnMessageBox(hWnd, pszText, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

// Releases what CreateGLContext made so far, then clears the handles so nothing goes twice.
void FailGLSetup(HWND hWnd, const char* pszText)
{
    ReleaseGL(g_hRC, hWnd, g_hDC);
    g_hRC = nullptr;
    g_hDC = nullptr;
    ReportSetupFailure(hWnd, pszText);
}

LRESULT OnCreate(HWND hWnd)
{
    ClockSettings settings;
    LoadSettings(settings);
    if (!IsKnownClock(settings.nClock)) {
        g_pfnMessageBox(hWnd, kUnknownClockText, "Vantrel", MB_OK | MB_ICONWARNING);
        return -1;
    }
    CClock* pClock = CreateClock(settings.nClock);
    if (!pClock) {
        g_pfnMessageBox(hWnd, "Not enought memory to load the clock.", "Vantrel", MB_OK | MB_ICONERROR);
        return -1;
    }
    g_pClock = pClock;
    g_nMonitorMode = settings.nMonitors;
    g_bKeepProportions = settings.bKeepProportions;
    g_bPixelShift = settings.bPixelShift;
    if (!CreateGLContext(hWnd)) {
        // NOTE: not every platform sends WM_DESTROY after a failed WM_CREATE (Wine does not),
        // so the model goes here; a WM_DESTROY that does come finds nothing left to release.
        delete g_pClock;
        g_pClock = nullptr;
        return -1;
    }
    g_nStartupPhase = 0;
    SetTimer(hWnd, kTimerId, kTimerMilliseconds, nullptr);
    return 0;
}

// The saver window's side of the frame loop: its swap, its performance counter, the settings in
// the registry, and no buffer age (WGL reports none).
class SaverFrameHost final : public FrameHost {
public:
    void SwapBuffers() override { g_pfnSwapBuffers(g_hDC); }
    int64_t ReadCounter() override
    {
        LARGE_INTEGER nCounter;
        g_pfnQueryPerformanceCounter(&nCounter);
        return nCounter.QuadPart;
    }
    // Without a high-resolution counter the seconds per count keep their value.
    float SecondsPerCount() override
    {
        LARGE_INTEGER nFrequency;
        if (!g_pfnQueryPerformanceFrequency(&nFrequency))
            return g_fSecondsPerCount;
        return static_cast<float>(1.0 / static_cast<double>(nFrequency.QuadPart));
    }
    void ReadSettings(ClockSettings& settings) override { LoadSettings(settings); }
    int32_t BackBufferAge() override { return kAgeUnknown; }
};

SaverFrameHost s_frameHost;

LRESULT OnTimer()
{
    TickFrameLoop(g_frameLoop, s_frameHost);
    return 0;
}

LRESULT OnSysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (wParam == SC_MONITORPOWER) {
        ClockSettings settings;
        LoadSettings(settings);
        if (settings.bDisableOnMonitorOff)
            PostQuitMessage(0);
    }
    return DefScreenSaverProc(hWnd, WM_SYSCOMMAND, wParam, lParam);
}

// The view follows the window's new client size, and the next frame redraws it whole: nothing
// of the old layout may stay on the screen.
LRESULT OnSize(HWND hWnd)
{
    if (!g_hRC || !g_pClock)
        return 0;
    LayOutWindowViews(hWnd);
    return 0;
}

// A monitor came or went, or a resolution or DPI changed: the full-screen window covers the new
// virtual screen. A preview stays as its parent made it.
LRESULT OnDisplayChange(HWND hWnd)
{
    if (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
        return 0;
    SetWindowPos(hWnd, nullptr, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The size may be unchanged while the monitors moved: lay the views out again all the same.
    return OnSize(hWnd);
}

LRESULT OnDestroy(HWND hWnd)
{
    KillTimer(hWnd, kTimerId);
    // A call or chime still playing would outlive the model: stop it first.
    StopChimeTasks();
    if (g_pClock) {
        delete g_pClock;
        g_pClock = nullptr;
    }
    ReleaseGL(g_hRC, hWnd, g_hDC);
    g_hRC = nullptr;
    g_hDC = nullptr;
    return 0;
}

struct MonitorList {
    std::vector<PixelRect> rects;
    int nPrimary = -1;
};

BOOL CALLBACK AddMonitor(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    auto* pMonitors = reinterpret_cast<MonitorList*>(lParam);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(hMonitor, &info)) {
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            pMonitors->nPrimary = static_cast<int>(pMonitors->rects.size());
        const RECT& r = info.rcMonitor;
        pMonitors->rects.push_back({r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

} // namespace

LRESULT WINAPI ScreenSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_CREATE:
        return OnCreate(hWnd);
    case WM_TIMER:
        return OnTimer();
    case WM_SYSCOMMAND:
        return OnSysCommand(hWnd, wParam, lParam);
    case WM_SIZE:
        return OnSize(hWnd);
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        return OnDisplayChange(hWnd);
    case WM_DESTROY:
        return OnDestroy(hWnd);
    default:
        return DefScreenSaverProc(hWnd, nMessage, wParam, lParam);
    }
}

bool CreateGLContext(HWND hWnd)
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    // The frame loop marks each frame's buffer in its alpha channel, which is never shown.
    request.cAlphaBits = 8;
    request.iLayerType = PFD_MAIN_PLANE;

    g_hDC = GetDC(hWnd);
    if (!g_hDC) {
        ReportSetupFailure(hWnd, "Can't Create A GL Device Context.");
        return false;
    }
    const int nFormat = ChoosePixelFormat(g_hDC, &request);
    if (nFormat == 0) {
        FailGLSetup(hWnd, "Can't Find A Suitable PixelFormat.");
        return false;
    }
    if (!SetPixelFormat(g_hDC, nFormat, &request)) {
        FailGLSetup(hWnd, "Can't Set The PixelFormat.");
        return false;
    }
    g_hRC = wglCreateContext(g_hDC);
    if (!g_hRC) {
        FailGLSetup(hWnd, "Can't Create A GL Rendering Context.");
        return false;
    }
    if (!wglMakeCurrent(g_hDC, g_hRC)) {
        FailGLSetup(hWnd, "Can't Activate The GL Rendering Context.");
        return false;
    }
    LayOutWindowViews(hWnd);
    if (!InitGLState()) {
        FailGLSetup(hWnd, "Initialization Failed.");
        return false;
    }
    return true;
}

void ReleaseGL(HGLRC hRC, HWND hWnd, HDC hDC)
{
    if (hRC) {
        if (!wglMakeCurrent(nullptr, nullptr))
            ReportReleaseFailure(hWnd, "Release Of DC And RC Failed.");
        if (!wglDeleteContext(hRC))
            ReportReleaseFailure(hWnd, "Release Rendering Context Failed.");
    }
    if (hDC && !ReleaseDC(hWnd, hDC))
        ReportReleaseFailure(hWnd, "Release Device Context Failed.");
}

void ResizeView(int nWidth, int nHeight)
{
    g_views.clear();
    SetDesignView({0, 0, nWidth, nHeight});
}

void SetDesignView(const ViewRect& view) { ApplyDesignView(*g_pClock, view); }

bool ProbeBufferRetention()
{
    return ProbeSwapKeepsFrame([](void*) { SwapBuffers(g_hDC); }, nullptr);
}

void DrawFrame() { DrawFrameAt(ReadFrameSeconds(g_frameLoop, s_frameHost)); }

void DrawFrameAt(float fSeconds)
{
    glLoadIdentity();
    DrawViews(fSeconds);
}

void DrawViews(float fSeconds) { DrawViews(g_frameLoop, fSeconds); }

void FollowPixelShift() { FollowPixelShift(g_frameLoop); }

void LayOutWindowViews(HWND hWnd)
{
    RECT client;
    GetClientRect(hWnd, &client);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MonitorList monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    ChangeViews(g_frameLoop, LayOutViews({client.left, client.top, client.right, client.bottom}, monitors.rects,
                                         monitors.nPrimary, g_nMonitorMode, g_bKeepProportions));
}
