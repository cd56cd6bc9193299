// Drives the saver's configuration dialog from another process, as a user would, for the
// end-to-end scripts. It finds the visible dialog (caption "Vantrel", with the clock list) and
// runs the actions in order, printing one line for each that reports something:
//   dialog_probe config <timeout ms> <action>...
//   dialog_probe owned <saver path> <action>...   first opens "<saver> /c:<hwnd>" with a
//                                                 window of its own as the owner, checks the
//                                                 ownership, and after the actions waits for
//                                                 the saver to end
// Actions:
//   state        "selection=<n> checked=<...> enabled=<...>" (boxes 1002 1003 1005 1004 1014)
//   rect         "rect=<x>,<y>,<width>,<height> client=<x>,<y>,<width>,<height>": the dialog's
//                window and client area on the screen
//   choose <n>   picks clock n with the keyboard in the closed list (Home, then Down)
//   click <id>   clicks a button and waits until the dialog has handled it
//   tab          from the half-hours box, two Tab presses: "tab=1003,<id>,<id>"
//   about        opens the About box: "about=<caption> owner=1 origin=<0|1> rect=... client=...",
//                origin 1 when its client area starts at the dialog's client area's origin
//   about-ok     presses the About box's OK button and waits until it has gone
//   ok | cancel | escape | close   ends the dialog by that way and waits until it has gone
// Exit code 0 when every action could be done, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kBoxes[] = {1002, 1003, 1005, 1004, 1014};
const int kClockList = 1009;

// Polls the condition until it holds or the time is up. Meanwhile it handles this program's own
// messages: a dialog owned by its window sends it messages (enable, activate) and waits for them.
template <class Condition> bool WaitUntil(Condition condition, DWORD nMilliseconds = 5000)
{
    const DWORD nStart = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - nStart >= nMilliseconds)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(20);
    }
    return true;
}

HWND FindConfigDialog()
{
    for (HWND h = nullptr; (h = FindWindowExA(nullptr, h, "#32770", "Vantrel")) != nullptr;)
        if (IsWindowVisible(h) && GetDlgItem(h, kClockList))
            return h;
    return nullptr;
}

struct OwnedSearch {
    HWND hOwner; // the dialog whose owned box is wanted
    HWND hFound; // the visible dialog box that it owns
};

BOOL CALLBACK FindOwnedBox(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    char szClass[16] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::strcmp(szClass, "#32770") == 0 && IsWindowVisible(hWnd) && GetWindow(hWnd, GW_OWNER) == pSearch->hOwner) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindOwnedBoxOf(HWND hDialog)
{
    OwnedSearch search = {hDialog, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(hDialog, nullptr), FindOwnedBox, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

int Selection(HWND hDialog) { return static_cast<int>(SendMessageA(GetDlgItem(hDialog, kClockList), CB_GETCURSEL, 0, 0)); }

int FocusedId(HWND hDialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info);
    return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
}

// A key press and release, posted to the focused control, where the dialog manager's loop
// handles it as the user's key.
void PressKey(HWND hDialog, WPARAM nKey)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info);
    HWND hTarget = info.hwndFocus ? info.hwndFocus : hDialog;
    const UINT nScan = MapVirtualKeyA(static_cast<UINT>(nKey), MAPVK_VK_TO_VSC);
    PostMessageA(hTarget, WM_KEYDOWN, nKey, 1 | nScan << 16);
    PostMessageA(hTarget, WM_KEYUP, nKey, 1 | nScan << 16 | 0xC0000000u);
}

void Focus(HWND hDialog, int nId)
{
    SendMessageA(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDialog, nId)), TRUE);
}

bool PrintState(HWND hDialog)
{
    std::string checked, enabled;
    for (int nId : kBoxes) {
        checked += IsDlgButtonChecked(hDialog, nId) == BST_CHECKED ? '1' : '0';
        enabled += IsWindowEnabled(GetDlgItem(hDialog, nId)) ? '1' : '0';
    }
    std::printf("selection=%d checked=%s enabled=%s\n", Selection(hDialog), checked.c_str(), enabled.c_str());
    return true;
}

// The window's rectangle and its client area's, on the screen.
bool PrintRects(HWND hWnd)
{
    RECT rect, client;
    GetWindowRect(hWnd, &rect);
    GetClientRect(hWnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    std::printf("rect=%ld,%ld,%ld,%ld client=%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, origin.x, origin.y, client.right, client.bottom);
    return true;
}

bool Choose(HWND hDialog, int nClock)
{
    Focus(hDialog, kClockList);
    PressKey(hDialog, VK_HOME);
    if (!WaitUntil([&] { return Selection(hDialog) == 0; }))
        return false;
    for (int i = 1; i <= nClock; ++i) {
        PressKey(hDialog, VK_DOWN);
        if (!WaitUntil([&] { return Selection(hDialog) == i; }))
            return false;
    }
    return true;
}

bool Tab(HWND hDialog)
{
    Focus(hDialog, 1003);
    if (!WaitUntil([&] { return FocusedId(hDialog) == 1003; }))
        return false;
    std::string order = "1003";
    for (int i = 0; i < 2; ++i) {
        const int nBefore = FocusedId(hDialog);
        PressKey(hDialog, VK_TAB);
        if (!WaitUntil([&] { return FocusedId(hDialog) != nBefore; }))
            return false;
        order += "," + std::to_string(FocusedId(hDialog));
    }
    std::printf("tab=%s\n", order.c_str());
    return true;
}

bool About(HWND hDialog)
{
    PostMessageA(GetDlgItem(hDialog, 1010), BM_CLICK, 0, 0);
    HWND hAbout = nullptr;
    if (!WaitUntil([&] { return (hAbout = FindOwnedBoxOf(hDialog)) != nullptr; }))
        return false;
    Sleep(300); // let it paint
    char szCaption[128] = "";
    GetWindowTextA(hAbout, szCaption, sizeof szCaption);
    POINT dialogOrigin = {0, 0}, aboutOrigin = {0, 0};
    ClientToScreen(hDialog, &dialogOrigin);
    ClientToScreen(hAbout, &aboutOrigin);
    std::printf("about=%s owner=1 origin=%d ", szCaption,
                dialogOrigin.x == aboutOrigin.x && dialogOrigin.y == aboutOrigin.y ? 1 : 0);
    return PrintRects(hAbout);
}

bool AboutOk(HWND hDialog)
{
    HWND hAbout = FindOwnedBoxOf(hDialog);
    if (!hAbout)
        return false;
    SendMessageA(GetDlgItem(hAbout, IDOK), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(hAbout); });
}

bool End(HWND hDialog, const std::string& way)
{
    if (way == "ok")
        SendMessageA(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
    else if (way == "cancel")
        SendMessageA(GetDlgItem(hDialog, IDCANCEL), BM_CLICK, 0, 0);
    else if (way == "escape")
        PressKey(hDialog, VK_ESCAPE);
    else
        PostMessageA(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0); // what the close box sends
    return WaitUntil([&] { return !IsWindow(hDialog); });
}

bool RunActions(HWND hDialog, int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) {
        const std::string action = argv[i];
        bool bDone = false;
        if (action == "state")
            bDone = PrintState(hDialog);
        else if (action == "rect")
            bDone = PrintRects(hDialog);
        else if (action == "choose" && i + 1 < argc)
            bDone = Choose(hDialog, std::atoi(argv[++i]));
        else if (action == "click" && i + 1 < argc) {
            SendMessageA(GetDlgItem(hDialog, std::atoi(argv[++i])), BM_CLICK, 0, 0);
            bDone = true;
        } else if (action == "tab")
            bDone = Tab(hDialog);
        else if (action == "about")
            bDone = About(hDialog);
        else if (action == "about-ok")
            bDone = AboutOk(hDialog);
        else if (action == "ok" || action == "cancel" || action == "escape" || action == "close")
            bDone = End(hDialog, action);
        if (!bDone) {
            std::printf("could not do '%s'\n", action.c_str());
            return false;
        }
    }
    return true;
}

int ProbeConfig(DWORD nTimeout, int argc, char** argv)
{
    HWND hDialog = nullptr;
    if (!WaitUntil([&] { return (hDialog = FindConfigDialog()) != nullptr; }, nTimeout)) {
        std::printf("no dialog\n");
        return 1;
    }
    Sleep(200); // its first paint
    return RunActions(hDialog, argc, argv) ? 0 : 1;
}

int ProbeOwned(const char* pszSaver, int argc, char** argv)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ConfigureOwner";
    RegisterClassA(&windowClass);
    HWND hOwner = CreateWindowExA(0, "ConfigureOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    char szCommand[600];
    std::snprintf(szCommand, sizeof szCommand, "\"%s\" /c:%llu", pszSaver,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hOwner)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, szCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start the saver\n");
        return 1;
    }
    HWND hDialog = nullptr;
    const bool bFound = WaitUntil([&] { return (hDialog = FindConfigDialog()) != nullptr; }, 15000);
    int nResult = 1;
    if (!bFound) {
        std::printf("no dialog\n");
        TerminateProcess(process.hProcess, 99);
    } else {
        WaitUntil([] { return false; }, 200); // its first paint
        const bool bOwned = GetWindow(hDialog, GW_OWNER) == hOwner;
        std::printf("owner=%d owner_disabled=%d\n", bOwned ? 1 : 0, IsWindowEnabled(hOwner) ? 0 : 1);
        const bool bActions = RunActions(hDialog, argc, argv);
        DWORD nExit = 1234;
        const bool bEnded =
            WaitUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 10000);
        GetExitCodeProcess(process.hProcess, &nExit);
        std::printf("saver_ended=%d exit=%lu owner_enabled=%d\n", bEnded ? 1 : 0, nExit, IsWindowEnabled(hOwner) ? 1 : 0);
        nResult = bOwned && bActions && bEnded ? 0 : 1;
    }
    DestroyWindow(hOwner);
    return nResult;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "config") == 0)
        return ProbeConfig(static_cast<DWORD>(std::atoi(argv[2])), argc - 3, argv + 3);
    if (argc >= 3 && std::strcmp(argv[1], "owned") == 0)
        return ProbeOwned(argv[2], argc - 3, argv + 3);
    std::fprintf(stderr, "usage: dialog_probe config <timeout ms> <action>... | owned <saver path> <action>...\n");
    return 2;
}
