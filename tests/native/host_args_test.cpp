// Every form of the host's command line.
#include "shell/host_args.h"

#include <gtest/gtest.h>

namespace {

TEST(HostArgs, CommandForms)
{
    struct Case {
        const char* pszArgs;
        SaverMode mode;
        bool bHasWindow;
        uint64_t nWindow;
        bool bOwned;
    };
    // Leading blanks, letter case and the slash or dash make no difference. An empty line and /c
    // both configure, but only the /c forms set bOwnedDialog. A preview without a number keeps its
    // mode and leaves bHasWindow false.
    const Case aCases[] = {
        {"", kModeConfigure, false, 0, false},
        {"   ", kModeConfigure, false, 0, false},
        {"/c", kModeConfigure, false, 0, true},
        {"/c:1234", kModeConfigure, true, 1234, true},
        {"-C:66", kModeConfigure, true, 66, true},
        {"/s", kModeFullScreen, false, 0, false},
        {" -S", kModeFullScreen, false, 0, false},
        {"s", kModeFullScreen, false, 0, false},
        {"/p 4242", kModePreview, true, 4242, false},
        {"/L   17", kModePreview, true, 17, false},
        {"/p", kModePreview, false, 0, false},
        {"/a", kModePassword, false, 0, false},
        {"/x", kModeInvalid, false, 0, false},
        {"--7", kModeInvalid, false, 0, false},
    };
    for (const Case& c : aCases) {
        const SaverCommand command = ParseSaverCommand(c.pszArgs);
        // The arguments are printed in quotes so that the empty row and the blank one can be told
        // apart.
        EXPECT_EQ(command.mode, c.mode) << '"' << c.pszArgs << '"';
        EXPECT_EQ(command.bHasWindow, c.bHasWindow) << '"' << c.pszArgs << '"';
        EXPECT_EQ(command.nWindow, c.nWindow) << '"' << c.pszArgs << '"';
        EXPECT_EQ(command.bOwnedDialog, c.bOwned) << '"' << c.pszArgs << '"';
    }
    // Null counts as an empty line. It is checked outside the table because the loop's messages
    // stream pszArgs, which must not be null.
    EXPECT_EQ(ParseSaverCommand(nullptr).mode, kModeConfigure);
}

} // namespace
