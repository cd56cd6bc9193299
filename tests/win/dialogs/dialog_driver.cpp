// Running a dialog on its own thread and driving it, for the dialogs' tests.
#include "dialog_driver.h"

#include "settings/settings_codec.h"
#include "settings/settings_store_win32.h"

namespace {

// Carries the request in and the answer out through the single LPARAM of FindDialog; a null
// caption accepts any dialog.
struct DialogSearch {
    const char* pszCaption; // the caption wanted
    HWND hFound;            // the first visible dialog with it
};

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<DialogSearch*>(lParam);
    // "#32770" needs 7 bytes with its NUL. A longer class name is cut to 15 characters and still
    // cannot match.
    char szClass[16] = "", szCaption[128] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    if (lstrcmpA(szClass, "#32770") == 0 && IsWindowVisible(hWnd) &&
        (!pSearch->pszCaption || lstrcmpA(szCaption, pSearch->pszCaption) == 0)) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Returns TRUE throughout, so one pass reaches a message box as well as the dialog under it. The
// command is posted, so a busy dialog thread cannot hold up the caller.
BOOL CALLBACK CancelDialog(HWND hWnd, LPARAM)
{
    char szClass[16] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, "#32770") == 0)
        PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

} // namespace

std::string LanguageName(LANGID nLanguage)
{
    static const char* const apszNames[] = {"English", "French",    "German", "Spanish",  "Italian",
                                            "BrazilianPortuguese", "Dutch", "Polish", "Japanese",
                                            "SimplifiedChinese"};
    // Guards the number of names only; their order must be kept in step with kDialogLanguages by
    // hand.
    static_assert(sizeof apszNames / sizeof apszNames[0] == sizeof kDialogLanguages / sizeof kDialogLanguages[0]);
    for (size_t i = 0; i < sizeof apszNames / sizeof apszNames[0]; ++i)
        if (kDialogLanguages[i] == nLanguage)
            return apszNames[i];
    return "Language" + std::to_string(nLanguage);
}

DialogThread::~DialogThread()
{
    if (!m_hThread)
        return;
    // Repeats because closing one dialog may leave another, such as the owner of a message box. At
    // most 50 rounds of up to 100 ms, so about 5 seconds; the inner wait returns at once when the
    // thread ends.
    for (int i = 0; i < 50 && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; ++i) {
        EnumThreadWindows(m_nThreadId, CancelDialog, 0);
        WaitForSingleObject(m_hThread, 100);
    }
    CloseHandle(m_hThread);
}

DWORD WINAPI DialogThread::Run(void* pThis)
{
    auto* pSelf = static_cast<DialogThread*>(pThis);
    HMODULE hModule = GetModuleHandleA(nullptr);
    // Asks for the given language by name, so the test does not depend on the user interface
    // language of the machine.
    HRSRC hResource = FindResourceExA(hModule, RT_DIALOG, MAKEINTRESOURCEA(pSelf->m_nId), pSelf->m_nLanguage);
    const void* pTemplate = hResource ? LockResource(LoadResource(hModule, hResource)) : nullptr;
    // NOTE: opened as wide text. Windows gives a dialog's controls the template's texts as they
    // are, whatever the code page; Wine's ANSI call converts them to the process's code page
    // first, which would turn the Japanese and Chinese texts into question marks here.
    pSelf->m_nResult =
        pTemplate ? DialogBoxIndirectParamW(hModule, static_cast<LPCDLGTEMPLATEW>(pTemplate), nullptr,
                                            pSelf->m_pfnProc, 0)
                  : -1;
    return 0;
}

bool DialogThread::Open(int nId, LANGID nLanguage, DLGPROC pfnProc)
{
    // These fields must be set before CreateThread, since Run reads them on the new thread
    // straight away.
    m_nId = nId;
    m_nLanguage = nLanguage;
    m_pfnProc = pfnProc;
    m_hThread = CreateThread(nullptr, 0, Run, this, 0, &m_nThreadId);
    if (!m_hThread)
        return false;
    // The new thread has no other dialog, so any caption will do. After a failure the thread may
    // still run, and the destructor ends it.
    m_hDialog = WaitForDialog(m_nThreadId, nullptr, 5000);
    return m_hDialog != nullptr;
}

INT_PTR DialogThread::WaitForEnd(DWORD nMilliseconds)
{
    // m_nResult is read only once the thread has ended, so it needs no lock.
    if (WaitForSingleObject(m_hThread, nMilliseconds) != WAIT_OBJECT_0)
        return kStillOpen;
    return m_nResult;
}

HWND WaitForDialog(DWORD nThreadId, const char* pszCaption, DWORD nMilliseconds)
{
    const DWORD nStart = GetTickCount();
    for (;;) {
        DialogSearch search = {pszCaption, nullptr};
        EnumThreadWindows(nThreadId, FindDialog, reinterpret_cast<LPARAM>(&search));
        // The search comes before the time check, so even 0 ms looks once. The unsigned difference
        // survives the counter's wrap: from 0xFFFFFFF0 to 0x10 is 0x20, 32 ms.
        if (search.hFound || GetTickCount() - nStart >= nMilliseconds)
            return search.hFound;
        Sleep(20);
    }
}

int FocusedControlId(DWORD nThreadId)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // GetFocus would see only the calling thread's own focus, hence the query by thread id.
    if (!GetGUIThreadInfo(nThreadId, &info) || !info.hwndFocus)
        return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

void PressKey(DWORD nThreadId, HWND hDialog, WPARAM nKey)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(nThreadId, &info);
    HWND hTarget = info.hwndFocus ? info.hwndFocus : hDialog;
    const UINT nScan = MapVirtualKeyA(static_cast<UINT>(nKey), MAPVK_VK_TO_VSC);
    // The low word is the repeat count, 1, and the scan code starts at bit 16. Tab, scan code
    // 0x0F, gives 0x000F0001.
    PostMessageA(hTarget, WM_KEYDOWN, nKey, 1 | nScan << 16);
    // Bits 30 and 31 mark a key that was down and is now released: 0xC00F0001 for Tab.
    PostMessageA(hTarget, WM_KEYUP, nKey, 1 | nScan << 16 | 0xC0000000u);
}

void FocusControl(HWND hDialog, int nControlId)
{
    // TRUE says that the first parameter is a window handle, not a direction. Sent, so the focus
    // has moved on return.
    SendMessageA(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDialog, nControlId)), TRUE);
}

void ClickButton(HWND hDialog, int nControlId) { SendMessageA(GetDlgItem(hDialog, nControlId), BM_CLICK, 0, 0); }

void PostClick(HWND hDialog, int nControlId) { PostMessageA(GetDlgItem(hDialog, nControlId), BM_CLICK, 0, 0); }

RegistryValues ReadSettingsKey()
{
    RegistryValues values;
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return values;
    for (DWORD nIndex = 0;; ++nIndex) {
        char szName[256];
        // Both sizes are overwritten by each call with what was read, so they start afresh for
        // every value.
        DWORD nNameSize = sizeof szName, nType = 0;
        std::vector<uint8_t> data(1024);
        DWORD nDataSize = static_cast<DWORD>(data.size());
        if (RegEnumValueA(hKey, nIndex, szName, &nNameSize, nullptr, &nType, data.data(), &nDataSize) !=
            ERROR_SUCCESS)
            break;
        // Cut to the bytes actually read, so that comparisons are exact.
        data.resize(nDataSize);
        values[szName] = {nType, data};
    }
    RegCloseKey(hKey);
    return values;
}

bool SettingsKeyExists()
{
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

void WriteSettingsValue(const char* pszName, DWORD nType, const std::vector<uint8_t>& data)
{
    HKEY hKey;
    // Creates the key when it is missing and opens it otherwise, so tests can write values one
    // after another.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The type is not checked against the bytes, which lets a test store a value in an unusual
    // type.
    RegSetValueExA(hKey, pszName, 0, nType, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(hKey);
}

// The "+ 1" takes in the NUL: "0" becomes the bytes 0x30 and 0x00.
std::vector<uint8_t> SzBytes(const char* psz) { return std::vector<uint8_t>(psz, psz + lstrlenA(psz) + 1); }

std::vector<uint8_t> DwordBytes(uint32_t n)
{
    // Lowest byte first, as the registry stores a REG_DWORD: 420, 0x1A4, becomes A4 01 00 00.
    return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
            static_cast<uint8_t>(n >> 24)};
}
