// Adds the hack to the user's own XScreenSaver list: the `programs:` resource of ~/.xscreensaver.
// The text side is pure (what the file becomes); the file side (xscreensaver_list_posix.cpp) keeps
// a backup and replaces the file in one rename, so that a hand-edited list is never lost or half
// written.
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

// Adds the hack to the file at strPath, which may be missing; a symbolic link is followed, also
// to a file that does not exist yet, and stays a link. The file as it was is kept beside it (the
// link's target) with ".bak" added to its name; the backup and the new text are written to files
// beside it, with the old file's owner and permissions, flushed to the disk, and renamed over the
// two only when the file is still what was read (else it is read again, a few times at most).
// On kRegisterFailed, strError says what could not be done, and the file and its backup are as
// they were (the file as another program left it). On kRegisterAdded, strError is empty or says
// what may not last: the folder could not be flushed after the rename.
RegisterResult RegisterHackInFile(const std::string& strPath, std::string& strError);
