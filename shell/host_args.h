// The screen-saver host's command line, after the program's name.
#pragma once
#include <cstdint>

enum SaverMode {
    kModeConfigure,  // no argument, or c / c:<hwnd>
    kModeFullScreen, // s
    kModePreview,    // p <hwnd> or l <hwnd>
    kModePassword,   // a: only meaningful on the Windows 95 family
    kModeInvalid,    // anything else
};

struct SaverCommand {
    SaverMode mode = kModeInvalid;
    uint64_t nWindow = 0;  // decimal window handle given with c: or p
    bool bHasWindow = false;
    bool bOwnedDialog = false; // c: the dialog has an owner (the given or the foreground window)
};

// Blanks, '-' and '/' ahead of the letter are skipped; letters in either case.
SaverCommand ParseSaverCommand(const char* pszArgs);
