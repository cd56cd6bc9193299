// The frame benchmark's window on Windows: the saver's own context set-up (CreateGLContext), its
// buffer probe and frame function (DrawFrameAt), and the start-up timed through the saver's own
// window procedure, from CreateWindowExA to the first frame.
#include "bench/bench_window.h"

#include "bench/bench_clock.h"
#include "shell/win32/saver_shell.h"

#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <string>

namespace {

const char kSaverClass[] = "VantrelBenchSaver";
const char kPlainClass[] = "VantrelBenchWindow";

HWND s_hWnd = nullptr; // the benchmark's own window

// The shell's failure boxes go to the console: nobody is there to close them.
int WINAPI ReportBox(HWND, LPCSTR pszText, LPCSTR pszCaption, UINT)
{
    std::fprintf(stderr, "frame_bench: message box \"%s\": %s\n", pszCaption, pszText);
    return IDOK;
}

// The saver's window class and the benchmark's own, once; the shell's boxes to the console.
bool RegisterClasses()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    g_pfnMessageBox = ReportBox;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ScreenSaverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kSaverClass;
    if (!RegisterClassA(&windowClass))
        return false;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kPlainClass;
    s_bRegistered = RegisterClassA(&windowClass) != 0;
    return s_bRegistered;
}

// One start-up: each tick of the saver's timer timed apart.
struct StartupSample {
    double dCreate = 0.0;    // CreateWindowExA: WM_CREATE with settings, model, context, view, timer
    double dProbeTick = 0.0; // the first tick: the buffer probe
    double dInitTick = 0.0;  // the second tick: settings and Init
    double dFrameTick = 0.0; // the third tick: the first frame, with glFinish after its swap
    double dTotal = 0.0;     // CreateWindowExA called to the first frame finished
};

bool RunStartup(int nWidth, int nHeight, StartupSample& sample)
{
    g_nCounterNow = 0;
    const double dStart = NowMs();
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, kSaverClass, "Vantrel", WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    sample.dCreate = NowMs() - dStart;
    if (!hWnd)
        return false;
    bool bDrawn = false;
    while (!bDrawn && NowMs() - dStart < 15000.0) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_CLOSE)
            continue;
        const bool bTick = message.message == WM_TIMER && message.hwnd == hWnd;
        const int32_t nPhase = g_nStartupPhase;
        const double dBefore = NowMs();
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (!bTick)
            continue;
        if (nPhase == 0 && g_nStartupPhase == 1) {
            sample.dProbeTick = NowMs() - dBefore;
        } else if (nPhase == 1 && g_nStartupPhase == 2) {
            sample.dInitTick = NowMs() - dBefore;
        } else if (nPhase == 2 && g_nCounterNow != 0) {
            glFinish();
            const double dAfter = NowMs();
            sample.dFrameTick = dAfter - dBefore;
            sample.dTotal = dAfter - dStart;
            bDrawn = true;
        }
    }
    DestroyWindow(hWnd);
    PumpBenchWindow();
    return bDrawn;
}

} // namespace

std::vector<StartupRow> MeasureStartup(int nRuns)
{
    if (!RegisterClasses()) {
        std::fprintf(stderr, "frame_bench: cannot register the window classes\n");
        return {};
    }
    const int nWidth = GetSystemMetrics(SM_CXSCREEN);
    const int nHeight = GetSystemMetrics(SM_CYSCREEN);
    // The settings of the bench's prefix pick the clock (by default the bird clock).
    std::fprintf(stderr, "frame_bench: start-up (%d windows)\n", nRuns);
    std::vector<StartupSample> samples;
    for (int i = 0; i < nRuns; ++i) {
        StartupSample sample;
        if (!RunStartup(nWidth, nHeight, sample)) {
            std::fprintf(stderr, "frame_bench: the saver window drew no frame\n");
            return {};
        }
        samples.push_back(sample);
    }
    if (samples.empty())
        return {};
    StartupRow rows[] = {{"CreateWindowExA (WM_CREATE)", samples[0].dCreate, {}},
                         {"first tick: buffer probe", samples[0].dProbeTick, {}},
                         {"second tick: settings and Init", samples[0].dInitTick, {}},
                         {"third tick: first frame (+glFinish)", samples[0].dFrameTick, {}},
                         {"waiting for the 10 ms timer", 0.0, {}},
                         {"total", samples[0].dTotal, {}}};
    for (size_t i = 0; i < samples.size(); ++i) {
        const StartupSample& s = samples[i];
        const double adSteps[] = {s.dCreate, s.dProbeTick, s.dInitTick, s.dFrameTick,
                                  s.dTotal - s.dCreate - s.dProbeTick - s.dInitTick - s.dFrameTick, s.dTotal};
        for (size_t r = 0; r < std::size(rows); ++r) {
            if (i == 0)
                rows[r].dFirst = adSteps[r];
            else
                rows[r].later.push_back(adSteps[r]);
        }
    }
    return std::vector<StartupRow>(std::begin(rows), std::end(rows));
}

bool OpenBenchWindow(CClock& clock, BenchScreen& screen)
{
    if (!RegisterClasses()) {
        std::fprintf(stderr, "frame_bench: cannot register the window classes\n");
        return false;
    }
    screen.nWidth = GetSystemMetrics(SM_CXSCREEN);
    screen.nHeight = GetSystemMetrics(SM_CYSCREEN);
    s_hWnd = CreateWindowExA(WS_EX_TOPMOST, kPlainClass, "Vantrel bench", WS_POPUP | WS_VISIBLE, 0, 0, screen.nWidth,
                             screen.nHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    PumpBenchWindow();
    g_pClock = &clock; // whose design view the context's set-up lays out
    if (!s_hWnd || !CreateGLContext(s_hWnd)) {
        std::fprintf(stderr, "frame_bench: no OpenGL context\n");
        return false;
    }
    screen.bBufferKept = ProbeBufferRetention();
    screen.strPlatform = "Windows (WGL), pixel format " + std::to_string(GetPixelFormat(g_hDC));
    return true;
}

void CloseBenchWindow()
{
    g_pClock = nullptr;
    ReleaseGL(g_hRC, s_hWnd, g_hDC);
    g_hRC = nullptr;
    g_hDC = nullptr;
    DestroyWindow(s_hWnd);
    s_hWnd = nullptr;
}

void DrawShellFrame(CClock& clock, float fSeconds)
{
    g_pClock = &clock;
    DrawFrameAt(fSeconds);
}

void SwapBenchWindow() { SwapBuffers(g_hDC); }

void PumpBenchWindow()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_CLOSE)
            continue; // the saver closes itself on focus changes; nothing here is input
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
