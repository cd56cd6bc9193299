// Fuzzes the parsing of the host's command line: any bytes, ended by a NUL.
#include "shell/host_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "host_args_fuzzer: %s\n", pszWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The host sees the command line as a C string: an embedded NUL ends it.
    const std::string args(reinterpret_cast<const char*>(pData), nSize);
    const SaverCommand command = ParseSaverCommand(args.c_str());

    Check(command.mode >= kModeConfigure && command.mode <= kModeInvalid, "mode out of range");
    Check(command.bHasWindow || command.nWindow == 0, "a window without a handle");
    Check(!command.bHasWindow || command.mode == kModeConfigure || command.mode == kModePreview,
          "a window for a mode that takes none");
    Check(!command.bOwnedDialog || command.mode == kModeConfigure, "an owned dialog outside configuration");

    // The argument ends at the first NUL: what follows it changes nothing.
    const std::string cut = args.substr(0, std::strlen(args.c_str()));
    const SaverCommand again = ParseSaverCommand((cut + '\0' + "/s").c_str());
    Check(again.mode == command.mode && again.nWindow == command.nWindow && again.bHasWindow == command.bHasWindow &&
              again.bOwnedDialog == command.bOwnedDialog,
          "bytes after the NUL were read");
    return 0;
}
