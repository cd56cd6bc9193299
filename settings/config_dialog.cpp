// The configuration dialog: the clock and its sounds, loaded from the stored settings when it
// opens and stored when OK is pressed; the sound boxes that the chosen clock cannot use are
// disabled; the About button opens the About box.
#include "settings/config_dialog.h"

#include "assets/resource_ids.h"
#include "settings/about_dialog.h"
#include "settings/config_rules.h"
#include "settings/settings_store.h"
#include "shell/saver_host.h"

#include <commctrl.h>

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
    // Selecting from code raises no notification: raise it, so that the rule sees the stored clock.
    SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDC_CLOCK, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hClockList));
    return TRUE;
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
        SaveDialogSettings(hDialog);
        EndDialog(hDialog, IDOK);
        break;
    case IDCANCEL: // also the close box and the Escape key
        EndDialog(hDialog, IDCANCEL);
        break;
    case IDC_CLOCK:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            ApplyEnablingRule(hDialog, SelectedClock(hDialog));
        break;
    case IDC_ABOUT:
        OpenAboutBox(hDialog);
        break;
    default:
        break;
    }
    return TRUE;
}

} // namespace

BOOL WINAPI ScreenSaverConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM)
{
    InitCommonControls();
    switch (nMessage) {
    case WM_INITDIALOG:
        return OnInitDialog(hDialog);
    case WM_COMMAND:
        return OnCommand(hDialog, wParam);
    default:
        return FALSE;
    }
}

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

void SaveDialogSettings(HWND hDialog)
{
    bool abChecked[kDialogCheckBoxCount];
    for (int i = 0; i < kDialogCheckBoxCount; ++i)
        abChecked[i] = IsDlgButtonChecked(hDialog, g_aDialogCheckBoxes[i].nControlId) == BST_CHECKED;
    SaveSettings(SettingsFromControls(SelectedClock(hDialog), abChecked));
}
