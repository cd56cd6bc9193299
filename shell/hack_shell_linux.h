// The hack's shell on X: the window and its GLX context, the 10 ms frame pacing, the start-up
// (buffer probe, Init, frames with Update every fifth) and the tear-down, as the Windows shell
// does them with its timer.
#pragma once
#include "settings/settings_codec.h"
#include "shell/hack_options.h"

// Shows the clock until the window closes (a window of its own only), the window goes away, or
// a byte can be read from nStopFd (the signal handler's pipe). Returns the exit status: 0, or 1
// after one line on stderr when the display, the window or OpenGL cannot be had.
int RunHack(const ClockSettings& settings, const HackWindowChoice& choice, const char* pszDisplay, int nStopFd);
