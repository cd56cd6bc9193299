// The Linux hack's command line: every setting as an option, and where to draw. Each option is
// taken with one dash or two, as XScreenSaver's list passes them. Pure parsing, so that a bad
// option is reported before anything else happens and tests can try any argument list.
#pragma once
#include "settings/settings_codec.h"

#include <cstdint>
#include <string>

enum HackAction {
    kActionRun,      // show the clock
    kActionRegister, // add the hack to the user's XScreenSaver list and exit
    kActionHelp,     // print the options and exit
};

struct HackOptions {
    ClockSettings settings;    // the defaults, changed by the options given
    HackAction action = kActionRun;
    bool bRoot = false;        // -root: draw on the root window
    uint32_t nWindowId = 0;    // -window-id: draw on this window; 0 when not given
    std::string strDisplay;    // -display; empty for $DISPLAY
    bool bHasDisplay = false;  // -display was given
};

// Reads argv[1..argc-1]. False with a one-line message naming the bad option or value in
// strError (no program name, no line feed) when an option is unknown, its value is malformed
// or missing.
bool ParseHackOptions(int argc, const char* const* argv, HackOptions& options, std::string& strError);

// Where the clock is drawn.
enum HackTarget {
    kTargetOwnWindow, // a window of its own, for trying it out
    kTargetRoot,      // the screen's root window
    kTargetWindow,    // a window made by someone else: XScreenSaver's, or -window-id's
};

struct HackWindowChoice {
    HackTarget target = kTargetOwnWindow;
    uint32_t nWindowId = 0; // for kTargetWindow
};

// XSCREENSAVER_WINDOW (pszEnvWindow, null when unset; empty counts as unset) wins whenever it is set, then -window-id,
// then -root, else a window of its own. False with a message when the variable is not a window
// id.
bool ChooseHackWindow(const HackOptions& options, const char* pszEnvWindow, HackWindowChoice& choice,
                      std::string& strError);

// A window id in decimal or 0x hexadecimal, as XScreenSaver writes them; false unless it is a
// whole number from 1 to 0xFFFFFFFF.
bool ParseWindowId(const char* pszText, uint32_t& nWindowId);

// The text of -help.
extern const char kHackUsage[];
