// The configuration dialog (template 2003): the procedure and the class registration that the
// screen-saver host calls (shell/win32/saver_host.h includes them from here), and storing its settings.
#pragma once
#include <windows.h>

// The dialog's procedure, which the host runs for the configure mode.
BOOL WINAPI ScreenSaverConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam);
// Registers the window classes that the dialog's template names, before the host opens it.
BOOL WINAPI RegisterDialogClasses(HANDLE hInstance);

// Reads the controls into a settings record and stores it; false when it could not be stored.
bool SaveDialogSettings(HWND hDialog);
