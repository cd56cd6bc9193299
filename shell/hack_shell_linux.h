// The hack's shell on X: the window and its GLX context, its events and the 10 ms ticks of the
// frame loop that the Windows shell drives with its timer; and its end when asked, which stops
// the sound and the tasks and leaves the rest to the process's end.
#pragma once
#include "settings/settings_codec.h"
#include "shell/hack_options.h"

// Makes SIGTERM (XScreenSaver's unblanking) and SIGINT ask the hack to end (RequestHackStop).
// Call it before anything slow: until then they end the process abruptly. False, with errno,
// when the pipe that wakes the loop cannot be made.
bool InstallHackStop();

// Asks the hack to end; safe in a signal handler and on any thread. While it starts up, before
// any sound or chime task can have started, the process ends here and now with status 0; once
// the clock runs, the loop ends at its next turn and RunHack stops the sound and the tasks.
void RequestHackStop();

// Shows the clock until the window closes (a window of its own only), the window goes away, or
// the hack is asked to end. Returns the exit status: 0, or 1 after one line on stderr when the
// display, the window or OpenGL cannot be had.
int RunHack(const ClockSettings& settings, const HackWindowChoice& choice, const char* pszDisplay);
