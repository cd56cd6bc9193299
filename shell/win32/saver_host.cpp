// The screen-saver host: modes, the saver window, the message loop and closing on input.
#include "shell/win32/saver_host.h"

#include "shell/host_args.h"

#include <cstdlib>

namespace {

// Runs the saver in one of three ways chosen from the command line: full screen, as a child window
// in a preview, or as a settings dialog. Both window modes set s_bPreview, register one class and
// create the window before entering the same message loop. HostWindowProc does the host's duties
// and hands the message to ScreenSaverProc, which passes what it doesn't handle to
// DefScreenSaverProc. Input there posts WM_CLOSE; default handling destroys the window, and
// WM_DESTROY posts the quit that ends the loop.
bool s_bPreview = false;      // the saver runs inside the display settings' preview
bool s_bHavePointer = false;  // s_ptPointer holds where the pointer was at the start
POINT s_ptPointer = {};

void CloseOnInput(HWND hWnd)
{
    // Posted, not sent, so the handler of the current message returns before the window is
    // destroyed.
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

LRESULT OnMouseMove(HWND hWnd)
{
    POINT pt;
    GetCursorPos(&pt);
    // Without a starting position from WM_CREATE, the first move supplies it and closes nothing.
    if (!s_bHavePointer) {
        s_ptPointer = pt;
        s_bHavePointer = true;
    } else if (std::abs(pt.x - s_ptPointer.x) > kMouseMoveThreshold ||
               std::abs(pt.y - s_ptPointer.y) > kMouseMoveThreshold) {
        CloseOnInput(hWnd);
    }
    return 0;
}

LRESULT OnSaverSysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    // Windows uses the low four bits of a system command internally, so 0xF142 must still match
    // SC_SCREENSAVE (0xF140). Returning 0 swallows these commands, so no second saver starts and
    // the window switch doesn't happen.
    switch (wParam & 0xFFF0) {
    case SC_SCREENSAVE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        return 0;
    default:
        break;
    }
    if (wParam == SC_MONITORPOWER)
        CloseOnInput(hWnd);
    return DefWindowProcA(hWnd, WM_SYSCOMMAND, wParam, lParam);
}

// The window class's procedure: the host's own duties, then the program's ScreenSaverProc.
LRESULT CALLBACK HostWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_CREATE:
        if (!s_bPreview) {
            // Windows can send WM_MOUSEMOVE without real movement, so the position is taken before
            // any arrives.
            s_bHavePointer = GetCursorPos(&s_ptPointer) != FALSE;
            ShowCursor(FALSE);
        }
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    case WM_DESTROY:
        // This only marks the queue; the program's tear-down below still runs before the loop sees
        // the quit.
        PostQuitMessage(0);
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    case WM_TIMER:
        Sleep(0);
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    default:
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    }
}

bool RegisterSaverClass(HINSTANCE hInstance)
{
    WNDCLASSA windowClass = {};
    // CS_OWNDC gives the window one device context for life, which the pixel format and GL context
    // stay tied to.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = hInstance;
    windowClass.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(100));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kSaverWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

int RunMessageLoop(HWND hWnd)
{
    MSG message;
    // Stops on WM_QUIT (0) and also on an error (-1), which a plain truth test would take for a
    // message.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A quit posted without the window closing (monitor power-down) still tears it down.
    if (IsWindow(hWnd))
        DestroyWindow(hWnd);
    return static_cast<int>(message.wParam);
}

int RunFullScreen(HINSTANCE hInstance)
{
    // A second full-screen start brings the running saver forward and exits. A preview isn't
    // found, since FindWindowA searches top-level windows only.
    HWND hRunning = FindWindowA(kSaverWindowClass, nullptr);
    if (hRunning) {
        SetForegroundWindow(hRunning);
        return 0;
    }
    // Must precede window creation: WM_CREATE arrives inside CreateWindowExA and reads the flag.
    s_bPreview = false;
    if (!RegisterSaverClass(hInstance))
        return 0;
    // The origin can be negative: a 1920-pixel-wide monitor left of the main one gives nLeft =
    // -1920.
    const int nLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int nTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int nWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int nHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, kSaverWindowClass, "Vantrel", WS_POPUP | WS_VISIBLE, nLeft, nTop,
                                nWidth, nHeight, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd)
        return 0;
    SetForegroundWindow(hWnd);
    return RunMessageLoop(hWnd);
}

int RunPreview(HINSTANCE hInstance, HWND hParent)
{
    if (!IsWindow(hParent))
        return -1;
    s_bPreview = true;
    if (!RegisterSaverClass(hInstance))
        return 0;
    RECT client;
    GetClientRect(hParent, &client);
    // A client rectangle starts at 0,0, so right and bottom are the parent's width and height.
    HWND hWnd = CreateWindowExA(0, kSaverWindowClass, "Preview", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                client.bottom, hParent, nullptr, hInstance, nullptr);
    if (!hWnd)
        return 0;
    return RunMessageLoop(hWnd);
}

// The program's dialog procedure returns BOOL; the dialog manager calls an INT_PTR one.
INT_PTR CALLBACK ConfigureDialogThunk(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

int RunConfigure(HINSTANCE hInstance, const SaverCommand& command)
{
    HWND hOwner = nullptr;
    if (command.bOwnedDialog) {
        hOwner = reinterpret_cast<HWND>(static_cast<uintptr_t>(command.nWindow));
        // A missing or stale handle falls back to the foreground window; a dialog not asked to be
        // owned keeps a null owner.
        if (!command.bHasWindow || !IsWindow(hOwner))
            hOwner = GetForegroundWindow();
    }
    if (!RegisterDialogClasses(hInstance))
        return 0;
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(kConfigureDialogId), hOwner,
                    ConfigureDialogThunk, 0);
    return 0;
}

} // namespace

LRESULT WINAPI DefScreenSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (s_bPreview)
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    switch (nMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        CloseOnInput(hWnd);
        return 0;
    case WM_MOUSEMOVE:
        return OnMouseMove(hWnd);
    case WM_ACTIVATE:
        // The high word carries the minimized state, so only the low word is compared.
        if (LOWORD(wParam) == WA_INACTIVE)
            CloseOnInput(hWnd);
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    case WM_ACTIVATEAPP:
        if (!wParam)
            CloseOnInput(hWnd);
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND)
            CloseOnInput(hWnd);
        return TRUE;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_SYSCOMMAND:
        return OnSaverSysCommand(hWnd, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }
}

int RunScreenSaverHost(HINSTANCE hInstance, const char* pszArgs)
{
    const SaverCommand command = ParseSaverCommand(pszArgs);
    switch (command.mode) {
    case kModeConfigure:
        return RunConfigure(hInstance, command);
    case kModeFullScreen:
        return RunFullScreen(hInstance);
    case kModePreview:
        return RunPreview(hInstance, reinterpret_cast<HWND>(static_cast<uintptr_t>(command.nWindow)));
    case kModePassword: // only the Windows 95 family changes a saver password; this is NT
    case kModeInvalid:
    default:
        return -1;
    }
}
