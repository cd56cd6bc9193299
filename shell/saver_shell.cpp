// The saver window's procedure: GL context, design view, start-up, frames, tear-down.
#include "shell/saver_shell.h"

#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "settings/settings_store.h"
#include "shell/buffer_probe.h"
#include "shell/frame_logic.h"
#include "shell/saver_host.h"
#include "shell/view_layout.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

CClock* g_pClock = nullptr;
HDC g_hDC = nullptr;
HGLRC g_hRC = nullptr;
int32_t g_nStartupPhase = 0;
bool g_bClockStarted = false;
int32_t g_nFramesSinceUpdate = 0;
int64_t g_nCounterStart = 0;
int64_t g_nCounterNow = 0;
float g_fSecondsPerCount = 0.0f;
int32_t g_nMonitorMode = kMonitorsMain;
bool g_bKeepProportions = false;
std::vector<ViewRect> g_views;
bool g_bPixelShift = false;
PixelShift g_pixelShift = {0, 0};
bool g_bSkipUnchangedFrames = true;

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

void RunProbePhase()
{
    g_pClock->m_bBufferKept = ProbeBufferRetention() ? 1 : 0;
    g_nStartupPhase = 1;
}

void RunInitPhase()
{
    ClockSettings settings;
    LoadSettings(settings);
    g_pClock->m_bTicTac = settings.bTicTac;
    g_pClock->m_bBellHours = settings.bBellHours;
    g_pClock->m_bBellHalfHours = settings.bBellHalfHours;
    g_pClock->m_bBellQuarterHours = settings.bBellQuarterHours;
    g_pClock->m_bQuietHours = settings.bQuietHours;
    g_pClock->m_nQuietFrom = settings.nQuietFrom;
    g_pClock->m_nQuietUntil = settings.nQuietUntil;
    SetClockVolume(settings.nVolume);
    FollowPixelShift();
    g_bClockStarted = g_pClock->Init();
    LARGE_INTEGER nFrequency;
    if (g_pfnQueryPerformanceFrequency(&nFrequency))
        g_fSecondsPerCount = static_cast<float>(1.0 / static_cast<double>(nFrequency.QuadPart));
    LARGE_INTEGER nCounter;
    g_pfnQueryPerformanceCounter(&nCounter);
    g_nCounterStart = nCounter.QuadPart;
    g_nStartupPhase = 2;
    g_nFramesSinceUpdate = 0;
}

float ReadElapsedSeconds()
{
    LARGE_INTEGER nCounter;
    g_pfnQueryPerformanceCounter(&nCounter);
    g_nCounterNow = nCounter.QuadPart;
    return ElapsedSeconds(g_nCounterNow, g_nCounterStart, g_fSecondsPerCount);
}

// A frame that would show exactly what the screen shows is left out, drawing and swap alike;
// its sounds play all the same. The model's inputs are read once, before the drawing, so that
// a flag that a call task changes meanwhile makes the next frame drawn rather than one lost.
void RunFrame()
{
    if (!g_bClockStarted) {
        // A clock that failed to start is neither updated nor drawn: the saver shows black and
        // closes as usual.
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        if (CountFrameForUpdate(g_nFramesSinceUpdate)) {
            FollowPixelShift();
            g_pClock->Update();
        }
        const float fSeconds = ReadElapsedSeconds();
        const FrameInputs inputs = g_pClock->FrameInputsAt(fSeconds);
        if (g_bSkipUnchangedFrames && g_pClock->FrameChangesNothing(inputs)) {
            g_pClock->SkipFrame(fSeconds);
            return;
        }
        const int32_t nState = g_pClock->m_nRedrawState;
        DrawFrameAt(fSeconds);
        g_pClock->NoteFrameDrawn(nState, inputs);
    }
    glFlush();
    g_pfnSwapBuffers(g_hDC);
}

LRESULT OnTimer()
{
    switch (g_nStartupPhase) {
    case 0:
        RunProbePhase();
        break;
    case 1:
        RunInitPhase();
        break;
    default:
        RunFrame();
        break;
    }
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
    // The buffer probe reads the view's corner: the picture moves only once it has run.
    if (g_nStartupPhase > 0)
        FollowPixelShift();
    g_pClock->RedrawWholeView();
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

// What this frame's Draw will redraw: the scissor box the redraw cycle left, or the whole view.
ViewRect RedrawnRegion(bool bWhole)
{
    if (bWhole)
        return g_views.empty() ? ViewRect{} : g_views.front();
    GLint anBox[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, anBox);
    return {anBox[0], anBox[1], anBox[2], anBox[3]};
}

// The other monitors show what the model drew in the main view. A view of the main view's size
// takes only the region redrawn this frame, so a second monitor costs a copy of that region, not
// a second drawing; a view of another size takes the whole picture, scaled.
void CopyToOtherViews(const ViewRect& redrawn)
{
    const ViewRect& main = g_views.front();
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // One pixel per unit over every view, so that raster positions are window pixels.
    GLint nRight = 1, nTop = 1;
    for (const ViewRect& view : g_views) {
        nRight = std::max(nRight, view.nX + view.nWidth);
        nTop = std::max(nTop, view.nY + view.nHeight);
    }
    glViewport(0, 0, nRight, nTop);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, nRight, 0.0, nTop);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (size_t i = 1; i < g_views.size(); ++i) {
        const ViewRect& view = g_views[i];
        if (view.nWidth == main.nWidth && view.nHeight == main.nHeight) {
            glPixelZoom(1.0f, 1.0f);
            glRasterPos2i(view.nX + redrawn.nX - main.nX, view.nY + redrawn.nY - main.nY);
            glCopyPixels(redrawn.nX, redrawn.nY, redrawn.nWidth, redrawn.nHeight, GL_COLOR);
        } else {
            glPixelZoom(static_cast<float>(view.nWidth) / static_cast<float>(main.nWidth),
                        static_cast<float>(view.nHeight) / static_cast<float>(main.nHeight));
            glRasterPos2i(view.nX, view.nY);
            glCopyPixels(main.nX, main.nY, main.nWidth, main.nHeight, GL_COLOR);
        }
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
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

void DrawFrame()
{
    DrawFrameAt(ReadElapsedSeconds());
}

void DrawFrameAt(float fSeconds)
{
    glLoadIdentity();
    DrawViews(fSeconds);
}

void DrawViews(float fSeconds)
{
    const bool bWhole = !glIsEnabled(GL_SCISSOR_TEST);
    const ViewRect redrawn = RedrawnRegion(bWhole);
    g_pClock->Draw(fSeconds);
    if (bWhole && !g_views.empty())
        ClearPixelShiftSpill(g_views.front(), g_pixelShift);
    if (g_views.size() > 1)
        CopyToOtherViews(redrawn);
}

void FollowPixelShift()
{
    LocalTime time;
    if (!g_bPixelShift || g_views.empty() || !ReadLocalTime(time))
        return;
    const ViewRect& view = g_views.front();
    const PixelShift shift = PixelShiftAt(PixelShiftStep(time), view.nWidth, view.nHeight);
    if (shift.nX == g_pixelShift.nX && shift.nY == g_pixelShift.nY)
        return;
    g_pixelShift = shift;
    SetDesignView(ShiftView(view, shift));
    // The whole picture moves: every pixel of it is redrawn, in both buffers when they alternate.
    g_pClock->RedrawWholeView();
}

void LayOutWindowViews(HWND hWnd)
{
    RECT client;
    GetClientRect(hWnd, &client);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MonitorList monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    g_views = LayOutViews({client.left, client.top, client.right, client.bottom}, monitors.rects,
                          monitors.nPrimary, g_nMonitorMode, g_bKeepProportions);
    g_pixelShift = {0, 0};
    SetDesignView(g_views.front());
}
