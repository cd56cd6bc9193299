// The session's runtime folder for a hack started without one.
#include "shell/runtime_folder.h"

std::string SessionRuntimeFolder(uint32_t nUid) { return "/run/user/" + std::to_string(nUid); }

bool TakeSessionRuntimeFolder(const char* pszRuntimeDir, uint32_t nUid, const FolderFacts& folder)
{
    if (pszRuntimeDir && *pszRuntimeDir)
        return false;
    return folder.bFolder && folder.nOwner == nUid && folder.nMode == 0700;
}
