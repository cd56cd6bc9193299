// Parsing the screen-saver host's command line.
#include "shell/host_args.h"

namespace {

// Turns the argument string into a SaverCommand in one pass from left to right: the lead-in is
// skipped, one letter is folded to lower case, and that letter decides whether a window number is
// read after it.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a decimal number; false when there is no digit.
bool ReadDecimal(const char*& p, uint64_t& nValue)
{
    if (*p < '0' || *p > '9')
        return false;
    nValue = 0;
    while (*p >= '0' && *p <= '9') {
        nValue = nValue * 10 + static_cast<uint64_t>(*p - '0');
        ++p;
    }
    return true;
}

} // namespace

SaverCommand ParseSaverCommand(const char* pszArgs)
{
    SaverCommand command;
    const char* p = pszArgs ? pszArgs : "";
    while (IsBlank(*p) || *p == '-' || *p == '/')
        ++p;
    const char cLetter = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
    if (cLetter != '\0')
        ++p;
    // Text after the letter is not checked, so "/show" selects full screen just as "/s" does.
    switch (cLetter) {
    case '\0':
        command.mode = kModeConfigure;
        break;
    case 'c':
        command.mode = kModeConfigure;
        command.bOwnedDialog = true;
        if (*p == ':') {
            ++p;
            // "c:1234" gives nWindow 1234 and bHasWindow true; "c:" and "c 1234" leave both at
            // their defaults.
            command.bHasWindow = ReadDecimal(p, command.nWindow);
        }
        break;
    case 's':
        command.mode = kModeFullScreen;
        break;
    case 'p':
    case 'l':
        command.mode = kModePreview;
        while (IsBlank(*p))
            ++p;
        command.bHasWindow = ReadDecimal(p, command.nWindow);
        break;
    case 'a':
        command.mode = kModePassword;
        break;
    default:
        command.mode = kModeInvalid;
        break;
    }
    return command;
}
