// The screen-saver host: entry point, command line, the saver window (full-screen or preview),
// the message loop, closing on user input, and the configuration dialog. The program supplies
// ScreenSaverProc (shell/win32/saver_shell.cpp); the settings supply ScreenSaverConfigureDialog and
// RegisterDialogClasses (settings/config_dialog_win32.h), so that the dialog needs nothing of the host.
#pragma once
#include "settings/config_dialog_win32.h"

#include <windows.h>

// Supplied by the program.
LRESULT WINAPI ScreenSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

// Default handling of the saver window's messages: in full-screen mode it closes the saver on
// a key, a mouse button, a mouse movement beyond a few pixels and a loss of activation, and
// keeps the cursor hidden; in preview mode nothing closes it.
LRESULT WINAPI DefScreenSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

// Runs the host for a command line (without the program's name); returns the exit code.
int RunScreenSaverHost(HINSTANCE hInstance, const char* pszArgs);

constexpr int kConfigureDialogId = 2003;
constexpr const char kSaverWindowClass[] = "VantrelSaverWindow";
constexpr int kMouseMoveThreshold = 4; // pixels in either direction before a move closes the saver
