// The configuration dialog's procedure (template 2003). For now it only closes: OK and Cancel
// end it, and the settings stay as stored.
#include "shell/saver_host.h"

BOOL WINAPI ScreenSaverConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM)
{
    switch (nMessage) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(hDialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
