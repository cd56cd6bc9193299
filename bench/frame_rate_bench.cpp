// How many frames the running saver swaps per second, and what share of a core it takes, with
// frames that change no pixel left out and with every frame drawn.
//
// The saver's own window (its class's procedure is ScreenSaverProc), full screen, on the real
// 10 ms timer and the real local time, shows the clock that the settings name; a seam in front of
// SwapBuffers counts the swaps. After three seconds of start-up the swaps and the process's CPU
// time are counted over the seconds asked for. Sounds play as the settings say.
// usage: frame_rate_bench <seconds> <1 leave unchanged frames out | 0 draw every frame>
#include "shell/win32/saver_shell.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

long s_nSwaps = 0;

BOOL WINAPI CountingSwap(HDC hDC)
{
    ++s_nSwaps;
    return SwapBuffers(hDC);
}

double ProcessSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Dispatches the saver window's messages until the tick count reaches nUntil.
void RunUntil(DWORD nUntil)
{
    while (static_cast<LONG>(nUntil - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int nSeconds = argc > 1 ? std::atoi(argv[1]) : 20;
    g_bSkipUnchangedFrames = argc > 2 ? std::atoi(argv[2]) != 0 : true;
    g_pfnSwapBuffers = CountingSwap;

    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = ScreenSaverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "VantrelRateBench";
    if (!RegisterClassA(&windowClass))
        return 1;
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "Vantrel", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (!hWnd) {
        std::fprintf(stderr, "frame_rate_bench: no saver window\n");
        return 1;
    }
    RunUntil(GetTickCount() + 3000);
    const long nSwaps = s_nSwaps;
    const double dCpu = ProcessSeconds();
    const DWORD nStart = GetTickCount();
    RunUntil(nStart + static_cast<DWORD>(nSeconds) * 1000);
    const double dElapsed = (GetTickCount() - nStart) / 1000.0;
    std::printf("%.1f %.3f\n", (s_nSwaps - nSwaps) / dElapsed, (ProcessSeconds() - dCpu) / dElapsed);
    DestroyWindow(hWnd);
    return 0;
}
