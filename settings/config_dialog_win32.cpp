// The configuration dialog: the clock, its sounds, quiet hours, night dimming, volume and display,
// loaded from the stored settings when it opens and stored when OK is pressed; the sound boxes
// that the chosen clock cannot use are disabled, the quiet time's pickers while neither quiet
// hours nor dimming is on, and the brightness and warm colours while dimming is off; the About
// button opens the About box.
#include "settings/config_dialog_win32.h"

#include "assets/resource_ids.h"
#include "settings/about_dialog_win32.h"
#include "settings/config_rules.h"
#include "settings/settings_store_win32.h"

#include <commctrl.h>
#include <cstdio>
#include <cwchar>

namespace {

int32_t SelectedClock(HWND hDialog)
{
    return static_cast<int32_t>(SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_GETCURSEL, 0, 0));
}

bool IsChecked(HWND hDialog, int nControlId) { return IsDlgButtonChecked(hDialog, nControlId) == BST_CHECKED; }

void ApplyEnablingRule(HWND hDialog)
{
    const DialogChoices choices = {SelectedClock(hDialog), IsChecked(hDialog, IDC_QUIET_HOURS),
                                   IsChecked(hDialog, IDC_NIGHT_DIM)};
    for (int nControlId : g_anRuledControls)
        EnableWindow(GetDlgItem(hDialog, nControlId), IsControlEnabled(nControlId, choices));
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

// Each slider, the static beside it that shows its position in per cent, its range and the
// setting that it shows.
struct SliderWithValue {
    int nSliderId;
    int nValueId;
    int32_t nMin;
    int32_t nMax;
    int32_t ClockSettings::*pnLevel;
};
constexpr SliderWithValue kSliders[] = {
    {IDC_VOLUME, IDC_VOLUME_VALUE, 0, 100, &ClockSettings::nVolume},
    {IDC_NIGHT_BRIGHTNESS, IDC_NIGHT_BRIGHTNESS_VALUE, kNightBrightnessMin, kNightBrightnessMax,
     &ClockSettings::nNightBrightness},
};

int32_t SliderPosition(HWND hDialog, int nSliderId)
{
    return static_cast<int32_t>(SendMessageA(GetDlgItem(hDialog, nSliderId), TBM_GETPOS, 0, 0));
}

void ShowSliderValue(HWND hDialog, const SliderWithValue& slider)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d %%", static_cast<int>(SliderPosition(hDialog, slider.nSliderId)));
    SetDlgItemTextA(hDialog, slider.nValueId, szText);
}

void FillSlider(HWND hDialog, const SliderWithValue& slider, const ClockSettings& settings)
{
    HWND hSlider = GetDlgItem(hDialog, slider.nSliderId);
    SendMessageA(hSlider, TBM_SETRANGE, FALSE, MAKELPARAM(slider.nMin, slider.nMax));
    SendMessageA(hSlider, TBM_SETPAGESIZE, 0, 10);
    SendMessageA(hSlider, TBM_SETPOS, TRUE, settings.*slider.pnLevel);
    ShowSliderValue(hDialog, slider);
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

void FillTimesAndLevels(HWND hDialog, const ClockSettings& settings)
{
    SetPickerTime(hDialog, IDC_QUIET_FROM, settings.nQuietFrom);
    SetPickerTime(hDialog, IDC_QUIET_UNTIL, settings.nQuietUntil);
    for (const SliderWithValue& slider : kSliders)
        FillSlider(hDialog, slider, settings);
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
    FillTimesAndLevels(hDialog, settings);
    FillMonitorsList(hDialog, settings.nMonitors);
    // Selecting from code raises no notification: raise it, so that the rule sees the stored
    // clock and boxes.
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
            ApplyEnablingRule(hDialog);
        break;
    case IDC_QUIET_HOURS:
    case IDC_NIGHT_DIM:
        ApplyEnablingRule(hDialog);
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
    for (const SliderWithValue& slider : kSliders) {
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hDialog, slider.nSliderId)) {
            ShowSliderValue(hDialog, slider);
            return TRUE;
        }
    }
    return FALSE;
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
        abChecked[i] = IsChecked(hDialog, g_aDialogCheckBoxes[i].nControlId);
    const DialogLevels levels = {PickerTime(hDialog, IDC_QUIET_FROM), PickerTime(hDialog, IDC_QUIET_UNTIL),
                                 SliderPosition(hDialog, IDC_VOLUME), SelectedMonitors(hDialog),
                                 SliderPosition(hDialog, IDC_NIGHT_BRIGHTNESS)};
    return SaveSettings(SettingsFromControls(SelectedClock(hDialog), abChecked, levels));
}
