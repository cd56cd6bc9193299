// The configuration dialog: the clock, its sounds, quiet hours, volume and display, loaded from the stored
// settings when it opens and stored when OK is pressed; the sound boxes that the chosen clock
// cannot use are disabled, and the quiet time's pickers while quiet hours are off; the About
// button opens the About box.
#include "settings/config_dialog.h"

#include "assets/resource_ids.h"
#include "settings/about_dialog.h"
#include "settings/config_rules.h"
#include "settings/settings_store.h"

#include <commctrl.h>
#include <cstdio>
#include <cwchar>

namespace {

int32_t SelectedClock(HWND hDialog)
{
    return static_cast<int32_t>(SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_GETCURSEL, 0, 0));
}

void ApplyEnablingRule(HWND hDialog, int32_t nClock)
{
    for (const DialogCheckBox& box : g_aDialogCheckBoxes)
        EnableWindow(GetDlgItem(hDialog, box.nControlId), IsCheckBoxEnabled(box.nControlId, nClock));
}

void ApplyQuietHoursBox(HWND hDialog)
{
    const bool bOn = IsDlgButtonChecked(hDialog, IDC_QUIET_HOURS) == BST_CHECKED;
    EnableWindow(GetDlgItem(hDialog, IDC_QUIET_FROM), bOn);
    EnableWindow(GetDlgItem(hDialog, IDC_QUIET_UNTIL), bOn);
}

void SetPickerTime(HWND hDialog, int nId, int32_t nMinuteOfDay)
{
    HWND hPicker = GetDlgItem(hDialog, nId);
    // Hours and minutes only: the setting has no seconds.
    SendMessageA(hPicker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("HH':'mm"));
    SYSTEMTIME time = {};
    time.wYear = 2000; // the picker wants a valid date, which it does not show
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = static_cast<WORD>(nMinuteOfDay / 60);
    time.wMinute = static_cast<WORD>(nMinuteOfDay % 60);
    SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

int32_t PickerTime(HWND hDialog, int nId)
{
    SYSTEMTIME time = {};
    SendMessageA(GetDlgItem(hDialog, nId), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time.wHour * 60 + time.wMinute;
}

int32_t VolumeShown(HWND hDialog)
{
    return static_cast<int32_t>(SendMessageA(GetDlgItem(hDialog, IDC_VOLUME), TBM_GETPOS, 0, 0));
}

void ShowVolumeValue(HWND hDialog)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d %%", static_cast<int>(VolumeShown(hDialog)));
    SetDlgItemTextA(hDialog, IDC_VOLUME_VALUE, szText);
}

// The monitors list's entries come with the dialog's template, in its language, as the text of a
// control of no size: "|" between them, in the order of the stored values. NOTE: read and added
// as wide text, so that entries outside the ANSI code page (Japanese, Chinese) stay whole.
void FillMonitorsList(HWND hDialog, int32_t nMonitors)
{
    wchar_t szEntries[256] = {};
    GetDlgItemTextW(hDialog, IDC_MONITOR_ENTRIES, szEntries, 256);
    HWND hList = GetDlgItem(hDialog, IDC_MONITORS);
    for (wchar_t* pszEntry = szEntries; pszEntry && *pszEntry;) {
        wchar_t* pszBar = std::wcschr(pszEntry, L'|');
        if (pszBar)
            *pszBar = L'\0';
        SendMessageW(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszEntry));
        pszEntry = pszBar ? pszBar + 1 : nullptr;
    }
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nMonitors), 0);
}

int32_t SelectedMonitors(HWND hDialog)
{
    return static_cast<int32_t>(SendMessageA(GetDlgItem(hDialog, IDC_MONITORS), CB_GETCURSEL, 0, 0));
}

void FillQuietHoursAndVolume(HWND hDialog, const ClockSettings& settings)
{
    SetPickerTime(hDialog, IDC_QUIET_FROM, settings.nQuietFrom);
    SetPickerTime(hDialog, IDC_QUIET_UNTIL, settings.nQuietUntil);
    ApplyQuietHoursBox(hDialog);
    HWND hSlider = GetDlgItem(hDialog, IDC_VOLUME);
    SendMessageA(hSlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
    SendMessageA(hSlider, TBM_SETPAGESIZE, 0, 10);
    SendMessageA(hSlider, TBM_SETPOS, TRUE, settings.nVolume);
    ShowVolumeValue(hDialog);
}

BOOL OnInitDialog(HWND hDialog)
{
    ClockSettings settings; // the defaults stand when the key cannot be opened
    LoadSettings(settings);
    HWND hClockList = GetDlgItem(hDialog, IDC_CLOCK);
    for (const char* pszEntry : g_apszClockEntries)
        SendMessageA(hClockList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszEntry));
    // An index outside the list selects nothing.
    SendMessageA(hClockList, CB_SETCURSEL, static_cast<WPARAM>(settings.nClock), 0);
    for (const DialogCheckBox& box : g_aDialogCheckBoxes)
        CheckDlgButton(hDialog, box.nControlId, settings.*box.pbFlag ? BST_CHECKED : BST_UNCHECKED);
    FillQuietHoursAndVolume(hDialog, settings);
    FillMonitorsList(hDialog, settings.nMonitors);
    // Selecting from code raises no notification: raise it, so that the rule sees the stored clock.
    SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDC_CLOCK, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hClockList));
    return TRUE;
}

// The template's own words for a failed save, in its language. Wide all the way, so that no text
// of any language passes through the ANSI code page.
void ReportSaveFailure(HWND hDialog)
{
    wchar_t szText[256] = L"";
    GetDlgItemTextW(hDialog, IDC_SAVE_FAILED, szText, 256);
    MessageBoxW(hDialog, szText, L"Vantrel", MB_OK | MB_ICONWARNING);
}

void OpenAboutBox(HWND hDialog)
{
    InitCommonControls();
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAboutDialogId), hDialog, AboutDialogProc, 0);
}

BOOL OnCommand(HWND hDialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        // Not stored: the user is told, and the dialog stays open with every choice in it.
        if (SaveDialogSettings(hDialog))
            EndDialog(hDialog, IDOK);
        else
            ReportSaveFailure(hDialog);
        break;
    case IDCANCEL: // also the close box and the Escape key
        EndDialog(hDialog, IDCANCEL);
        break;
    case IDC_CLOCK:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            ApplyEnablingRule(hDialog, SelectedClock(hDialog));
        break;
    case IDC_QUIET_HOURS:
        ApplyQuietHoursBox(hDialog);
        break;
    case IDC_ABOUT:
        OpenAboutBox(hDialog);
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL OnScroll(HWND hDialog, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) != GetDlgItem(hDialog, IDC_VOLUME))
        return FALSE;
    ShowVolumeValue(hDialog);
    return TRUE;
}

void InitDialogControls()
{
    // NOTE: the time pickers need the date classes, which InitCommonControls alone does not
    // register on Windows. The first message reaches the procedure before the controls exist.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&classes);
}

} // namespace

BOOL WINAPI ScreenSaverConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    InitDialogControls();
    switch (nMessage) {
    case WM_INITDIALOG:
        return OnInitDialog(hDialog);
    case WM_COMMAND:
        return OnCommand(hDialog, wParam);
    case WM_HSCROLL:
        return OnScroll(hDialog, lParam);
    default:
        return FALSE;
    }
}

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

bool SaveDialogSettings(HWND hDialog)
{
    bool abChecked[kDialogCheckBoxCount];
    for (int i = 0; i < kDialogCheckBoxCount; ++i)
        abChecked[i] = IsDlgButtonChecked(hDialog, g_aDialogCheckBoxes[i].nControlId) == BST_CHECKED;
    const DialogLevels levels = {PickerTime(hDialog, IDC_QUIET_FROM), PickerTime(hDialog, IDC_QUIET_UNTIL),
                                 VolumeShown(hDialog), SelectedMonitors(hDialog)};
    return SaveSettings(SettingsFromControls(SelectedClock(hDialog), abChecked, levels));
}
