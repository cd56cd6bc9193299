// The hack's entry point: the options first (a bad one ends it before any display is opened),
// then -help or -register, else the clock until the window closes or goes, or SIGTERM/SIGINT
// arrives.
#include "clocks/sound_owner_x11.h"
#include "shell/glx_window_linux.h"
#include "shell/hack_options.h"
#include "shell/hack_shell_linux.h"
#include "shell/runtime_folder.h"
#include "shell/xscreensaver_list.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string HomeFolder()
{
    const char* pszHome = std::getenv("HOME");
    if (pszHome && *pszHome)
        return pszHome;
    const passwd* pUser = getpwuid(getuid());
    return pUser && pUser->pw_dir ? pUser->pw_dir : "";
}

int Register()
{
    const std::string strHome = HomeFolder();
    if (strHome.empty()) {
        std::fputs("vantrel: no home folder (HOME is not set)\n", stderr);
        return 1;
    }
    const std::string strPath = strHome + "/.xscreensaver";
    std::string strError;
    switch (RegisterHackInFile(strPath, strError)) {
    case kRegisterAdded:
        std::printf("vantrel: added to the list of hacks in %s; pick \"Vantrel\" in xscreensaver-settings\n",
                    strPath.c_str());
        if (!strError.empty())
            std::fprintf(stderr, "vantrel: warning: %s\n", strError.c_str());
        return 0;
    case kRegisterAlreadyListed:
        std::printf("vantrel: already in the list of hacks in %s\n", strPath.c_str());
        return 0;
    default:
        std::fprintf(stderr, "vantrel: %s\n", strError.c_str());
        return 1;
    }
}

// A host that leaves XDG_RUNTIME_DIR out (MATE's screen saver) would leave the clock silent on a
// desktop whose sound server listens in the session's folder.
void FindSessionRuntimeFolder()
{
    const uid_t nUid = getuid();
    const std::string strFolder = SessionRuntimeFolder(nUid);
    FolderFacts facts;
    struct stat info = {};
    if (stat(strFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        facts = {true, static_cast<uint32_t>(info.st_uid), static_cast<uint32_t>(info.st_mode & 07777)};
    if (TakeSessionRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), nUid, facts))
        setenv("XDG_RUNTIME_DIR", strFolder.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    HackOptions options;
    std::string strError;
    if (!ParseHackOptions(argc, argv, options, strError)) {
        std::fprintf(stderr, "vantrel: %s\n", strError.c_str());
        return 2;
    }
    if (options.action == kActionHelp) {
        std::fputs(kHackUsage, stdout);
        return 0;
    }
    if (options.action == kActionRegister)
        return Register();
    HackWindowChoice choice;
    if (!ChooseHackWindow(options, std::getenv("XSCREENSAVER_WINDOW"), choice, strError)) {
        std::fprintf(stderr, "vantrel: %s\n", strError.c_str());
        return 2;
    }
    // XScreenSaver may unblank, and send SIGTERM, at any moment of the start-up.
    if (!InstallHackStop()) {
        std::perror("vantrel: cannot make the stop pipe");
        return 1;
    }
    const char* pszDisplay = options.bHasDisplay ? options.strDisplay.c_str() : nullptr;
    FindSessionRuntimeFolder();
    ShareSoundsOnDisplay(pszDisplay);
    // XScreenSaver's window going ends the hack as its SIGTERM does.
    const char* pszDaemonWindow = std::getenv("XSCREENSAVER_WINDOW");
    EndWhenWindowGoes(RequestHackStop, pszDaemonWindow && *pszDaemonWindow);
    return RunHack(options.settings, choice, pszDisplay);
}
