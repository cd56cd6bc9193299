// The session's runtime folder that a hack started without XDG_RUNTIME_DIR takes.
#include "shell/runtime_folder.h"

#include <gtest/gtest.h>

namespace {

// The session's folder is taken only when the variable's value is null or empty and the folder
// exists, belongs to the asking user and has exactly the mode 0700.
TEST(RuntimeFolder, TakenOnlyWhenNoneIsNamedAndTheFolderIsTheUsersOwn)
{
    struct Case {
        const char* pszName;
        const char* pszRuntimeDir;
        FolderFacts folder;
        bool bTaken;
    } aCases[] = {
        {"unset, the session's folder", nullptr, {true, 1000, 0700}, true},
        {"empty, the session's folder", "", {true, 1000, 0700}, true},
        {"named already", "/run/user/1000", {true, 1000, 0700}, false},
        {"named elsewhere", "/tmp/run", {true, 1000, 0700}, false},
        {"no such folder", nullptr, {false, 0, 0}, false},
        {"another user's", nullptr, {true, 0, 0700}, false},
        {"open to others", nullptr, {true, 1000, 0755}, false},
        {"sticky bits", nullptr, {true, 1000, 01700}, false},
    };
    // User 1000 asks in each case. Mode 01700 is refused although its owner, group and other bits
    // equal those of 0700, so the sticky bit counts too.
    for (const Case& c : aCases)
        EXPECT_EQ(TakeSessionRuntimeFolder(c.pszRuntimeDir, 1000, c.folder), c.bTaken) << c.pszName;
    EXPECT_EQ(SessionRuntimeFolder(1000), "/run/user/1000");
}

} // namespace
