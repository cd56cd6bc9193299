// The session's runtime folder, for a hack started without XDG_RUNTIME_DIR: MATE's screen saver
// hands its hacks a pared-down environment, and a desktop session's sound server (PulseAudio or
// PipeWire's) listens in /run/user/<uid>, where the sound library looks only when that variable
// names it. Pure decisions over what the caller found on the file system.
#pragma once
#include <cstdint>
#include <string>

// What the caller found at the folder.
struct FolderFacts {
    bool bFolder = false; // it exists and is a folder
    uint32_t nOwner = 0;  // its owner's uid
    uint32_t nMode = 0;   // its permission bits
};

// The folder a session of this user keeps: /run/user/<uid>.
std::string SessionRuntimeFolder(uint32_t nUid);

// Whether to take that folder as XDG_RUNTIME_DIR: only when the environment names none (unset
// or empty) and the folder is the user's own and private (0700), as a login session makes it.
bool TakeSessionRuntimeFolder(const char* pszRuntimeDir, uint32_t nUid, const FolderFacts& folder);
