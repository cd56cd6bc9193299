// A small Windows program that the end-to-end scripts use to look at the saver from outside.
//   window_probe box <caption> <timeout ms>  prints a message box's text, then presses OK
//   window_probe saver <timeout ms>          prints the saver window's rectangle and the screen's
//   window_probe preview <saver path>        hosts a preview and checks it; exit code 0 when right
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Checks a saver from a separate process through its windows alone, and prints what it finds as
// lines of text for a script. The command line picks one of three probes. Two of them poll for a
// window that something else has opened, then read it, and one also answers it. The preview probe
// instead starts the saver itself, with a parent window of its own, and so must keep handling
// messages while it waits. Exit code 1 means that a probe failed, 2 that the arguments fit none.
const char kSaverClass[] = "VantrelSaverWindow";

// Looks at least once, even with a timeout of 0, then about every 50 ms. A null title matches any
// caption. The unsigned tick difference stays right when the tick count wraps.
HWND WaitForWindow(const char* pszClass, const char* pszTitle, DWORD nTimeout)
{
    const DWORD nStart = GetTickCount();
    do {
        if (HWND hWnd = FindWindowA(pszClass, pszTitle))
            return hWnd;
        Sleep(50);
    } while (GetTickCount() - nStart < nTimeout);
    return nullptr;
}

int ProbeBox(const char* pszCaption, DWORD nTimeout)
{
    HWND hBox = WaitForWindow("#32770", pszCaption, nTimeout);
    if (!hBox) {
        std::printf("no box\n");
        return 1;
    }
    char szText[512] = {};
    GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof szText);
    // The icon: a message box shows it in a static control with SS_ICON.
    std::printf("text=");
    // Bytes outside printable ASCII come out as hex, so the text stays on one line: a line feed
    // becomes \x0A. The casts to unsigned char keep a byte such as 0xE9 from being sign-extended
    // and printed as \xFFFFFFE9.
    for (const char* p = szText; *p; ++p)
        std::printf(static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) > 0x7E ? "\\x%02X" : "%c",
                    static_cast<unsigned char>(*p));
    std::printf("\n");
    // Posted, not sent, so the probe returns without waiting for the box to close.
    PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    return 0;
}

int ProbeSaver(DWORD nTimeout)
{
    HWND hWnd = WaitForWindow(kSaverClass, nullptr, nTimeout);
    if (!hWnd) {
        std::printf("no saver\n");
        return 1;
    }
    // Each search resumes after the window found before, so a second saver window shows as
    // count=2.
    int nCount = 0;
    for (HWND h = nullptr; (h = FindWindowExA(nullptr, h, kSaverClass, nullptr)) != nullptr;)
        ++nCount;
    RECT rect;
    GetWindowRect(hWnd, &rect);
    const LONG_PTR nExStyle = GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    const LONG_PTR nStyle = GetWindowLongPtrA(hWnd, GWL_STYLE);
    std::printf("window=%ld,%ld,%ld,%ld screen=%d,%d,%d,%d topmost=%d popup=%d count=%d\n", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top, GetSystemMetrics(SM_XVIRTUALSCREEN),
                GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN), (nExStyle & WS_EX_TOPMOST) ? 1 : 0,
                (nStyle & WS_POPUP) ? 1 : 0, nCount);
    return 0;
}

// Waits like Sleep but keeps this thread's windows answering. A child window in another process
// can send its parent messages, and would block if they were not handled here.
void Pump(DWORD nMilliseconds)
{
    const DWORD nStart = GetTickCount();
    while (GetTickCount() - nStart < nMilliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
}

int ProbePreview(const char* pszSaver)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PreviewParent";
    RegisterClassA(&windowClass);
    // The client area is to be 152 by 112. AdjustWindowRect moves left and top below zero to make
    // room for the frame, hence the subtractions for the outer size.
    RECT rect = {0, 0, 152, 112};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hParent = CreateWindowExA(0, "PreviewParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                   rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
    char szCommand[600];
    std::snprintf(szCommand, sizeof szCommand, "\"%s\" /p %llu", pszSaver,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hParent)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, szCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start the saver\n");
        return 1;
    }
    HWND hChild = nullptr;
    // Up to 200 rounds of at least 50 ms, so about ten seconds or a little more.
    for (int i = 0; i < 200 && !hChild; ++i) {
        Pump(50);
        hChild = FindWindowExA(hParent, nullptr, kSaverClass, nullptr);
    }
    // Once set to 1 it is never reset, so later checks still run and print after a failure.
    int nResult = 0;
    if (!hChild) {
        std::printf("no preview window\n");
        nResult = 1;
    } else {
        RECT client, child;
        GetClientRect(hParent, &client);
        GetClientRect(hChild, &child);
        std::printf("parent=%ldx%ld child=%ldx%ld\n", client.right, client.bottom, child.right, child.bottom);
        if (child.right != client.right || child.bottom != client.bottom || !(GetWindowLongPtrA(hChild, GWL_STYLE) & WS_CHILD))
            nResult = 1;
        // Nothing closes the preview: not a key, a click or a movement.
        PostMessageA(hChild, WM_KEYDOWN, 'A', 0);
        PostMessageA(hChild, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        PostMessageA(hChild, WM_MOUSEMOVE, 0, MAKELPARAM(100, 90));
        Pump(1000);
        if (!IsWindow(hChild) || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            std::printf("the preview closed on input\n");
            nResult = 1;
        }
    }
    DestroyWindow(hParent); // takes the preview with it; the saver then ends
    // 1234 is what gets printed if the exit code cannot be read.
    DWORD nExit = 1234;
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        std::printf("the saver did not end with its parent\n");
        TerminateProcess(process.hProcess, 99);
        nResult = 1;
    }
    GetExitCodeProcess(process.hProcess, &nExit);
    std::printf("saver exit=%lu\n", nExit);
    return nResult;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "box") == 0)
        return ProbeBox(argv[2], static_cast<DWORD>(std::atoi(argv[3])));
    if (argc >= 3 && std::strcmp(argv[1], "saver") == 0)
        return ProbeSaver(static_cast<DWORD>(std::atoi(argv[2])));
    if (argc >= 3 && std::strcmp(argv[1], "preview") == 0)
        return ProbePreview(argv[2]);
    std::fprintf(stderr, "usage: window_probe box <caption> <ms> | saver <ms> | preview <saver>\n");
    return 2;
}
