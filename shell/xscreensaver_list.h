// Adds the hack to the user's own XScreenSaver list: the `programs:` resource of ~/.xscreensaver.
// The text side is pure (what the file becomes); the file side keeps a backup and replaces the
// file in one rename, so that a hand-edited list is never lost or half written.
#pragma once
#include <string>

// The list entry, as xscreensaver-settings writes one (without the line's continuation).
extern const char kHackListEntry[];

// Whether the `programs:` resource of a ~/.xscreensaver text lists a hack whose program is
// pszProgram (a path's last part counts), enabled or not.
bool ProgramListHasHack(const std::string& strText, const char* pszProgram);

// The text with kHackListEntry added at the end of its `programs:` resource, and the resource
// added at the end when there is none (XScreenSaver adds its own hacks behind the user's list).
// Every line outside that resource stays byte for byte; the text itself when vantrel is listed.
std::string AddHackToProgramList(const std::string& strText);

enum RegisterResult {
    kRegisterAdded,
    kRegisterAlreadyListed,
    kRegisterFailed,
};

// Adds the hack to the file at strPath (a symbolic link is followed), which may be missing. The
// file as it was is kept as strPath + ".bak" before it changes; the new text goes to a file
// beside it that is renamed over it, with the old file's permissions. On kRegisterFailed,
// strError says what could not be done and the file is as it was.
RegisterResult RegisterHackInFile(const std::string& strPath, std::string& strError);
