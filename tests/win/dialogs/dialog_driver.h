// Drives real dialogs from a test: the dialog runs modally on a thread of its own, as in the
// saver, and the test looks at it and presses its keys and buttons through Win32.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

// Every language that the dialogs come in, English (the fallback) first: the tests that open
// the dialogs run over this table (testing::ValuesIn(kDialogLanguages), LanguageTestName).
constexpr LANGID kDialogLanguages[] = {
    kEnglish,
    kFrench,
    MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
    MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN),
    MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN),
    MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN),
    MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH),
    MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT),
    MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT),
    MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
};
// The language's name in English, one word, as the tests are named ("BrazilianPortuguese").
std::string LanguageName(LANGID nLanguage);
// INSTANTIATE_TEST_SUITE_P's name generator for a suite over kDialogLanguages.
struct LanguageTestName {
    template <class ParamInfo> std::string operator()(const ParamInfo& info) const { return LanguageName(info.param); }
};

constexpr INT_PTR kStillOpen = -100; // WaitForEnd's result while the dialog is still open

class DialogThread {
public:
    DialogThread() = default;
    DialogThread(const DialogThread&) = delete;
    DialogThread& operator=(const DialogThread&) = delete;
    // Cancels whatever dialogs the thread still shows and waits for it.
    ~DialogThread();

    // Opens template nId of this module in the given language, modally with pfnProc, and waits
    // until it is visible. False when it did not appear within a few seconds.
    bool Open(int nId, LANGID nLanguage, DLGPROC pfnProc);

    HWND Window() const { return m_hDialog; }
    DWORD ThreadId() const { return m_nThreadId; }
    // The dialog's result once it has ended, or kStillOpen after nMilliseconds.
    INT_PTR WaitForEnd(DWORD nMilliseconds);

private:
    static DWORD WINAPI Run(void* pThis);

    int m_nId = 0;                 // the template's id
    LANGID m_nLanguage = 0;        // the template's language
    DLGPROC m_pfnProc = nullptr;   // the dialog procedure
    HANDLE m_hThread = nullptr;    // the thread that runs the dialog
    DWORD m_nThreadId = 0;         // its id
    HWND m_hDialog = nullptr;      // the dialog once visible
    INT_PTR m_nResult = kStillOpen; // what the dialog box call returned
};

// A visible top-level dialog of the thread (with that caption, unless null), waited for up to
// nMilliseconds.
HWND WaitForDialog(DWORD nThreadId, const char* pszCaption, DWORD nMilliseconds);

// Polls the condition until it holds or nMilliseconds have passed; its last answer.
template <class Condition> bool WaitUntil(Condition condition, DWORD nMilliseconds = 3000)
{
    const DWORD nStart = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - nStart >= nMilliseconds)
            return false;
        Sleep(10);
    }
    return true;
}

// The control that has the keyboard focus on the thread, as its control id (0 when none).
int FocusedControlId(DWORD nThreadId);

// Posts a key press and release to the thread's focused window (or the dialog when nothing has
// the focus), where the dialog manager's loop handles it as the user's key. Returns at once.
void PressKey(DWORD nThreadId, HWND hDialog, WPARAM nKey);

// Moves the focus to a control, as the dialog manager does (WM_NEXTDLGCTL).
void FocusControl(HWND hDialog, int nControlId);

// Clicks a button (BM_CLICK) and returns once the dialog has handled the click; a click that
// opens another modal dialog must be posted instead.
void ClickButton(HWND hDialog, int nControlId);
void PostClick(HWND hDialog, int nControlId);

// The values under the saver's settings key: name to type and bytes. Empty when there is no key.
using RegistryValues = std::map<std::string, std::pair<DWORD, std::vector<uint8_t>>>;
RegistryValues ReadSettingsKey();
bool SettingsKeyExists();
void WriteSettingsValue(const char* pszName, DWORD nType, const std::vector<uint8_t>& data);
std::vector<uint8_t> SzBytes(const char* psz); // a REG_SZ's bytes, NUL included
std::vector<uint8_t> DwordBytes(uint32_t n);
