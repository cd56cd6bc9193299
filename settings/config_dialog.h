// The configuration dialog (template 2003). The host calls its procedure,
// ScreenSaverConfigureDialog, and RegisterDialogClasses (declared in shell/saver_host.h).
#pragma once
#include <windows.h>

// Reads the controls into a settings record and stores it; false when it could not be stored.
bool SaveDialogSettings(HWND hDialog);
