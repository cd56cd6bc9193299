// The hack's entry point: the options first (a bad one ends it before any display is opened),
// then -help or -register, else the clock until the window closes or SIGTERM/SIGINT arrives.
#include "clocks/sound_owner_x11.h"
#include "shell/hack_options.h"
#include "shell/hack_shell_linux.h"
#include "shell/xscreensaver_list.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The signal handler's end of the stop pipe; the loop waits on the other end.
int s_nStopWriteFd = -1;

void OnStopSignal(int)
{
    const char cByte = 1;
    [[maybe_unused]] const ssize_t nWritten = write(s_nStopWriteFd, &cByte, 1);
}

// Returns the pipe's read end, or -1.
int InstallStopSignals()
{
    int anPipe[2];
    if (pipe2(anPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    s_nStopWriteFd = anPipe[1];
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return anPipe[0];
}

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
        return 0;
    case kRegisterAlreadyListed:
        std::printf("vantrel: already in the list of hacks in %s\n", strPath.c_str());
        return 0;
    default:
        std::fprintf(stderr, "vantrel: %s\n", strError.c_str());
        return 1;
    }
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
    const char* pszDisplay = options.bHasDisplay ? options.strDisplay.c_str() : nullptr;
    ShareSoundsOnDisplay(pszDisplay);
    const int nStopFd = InstallStopSignals();
    if (nStopFd < 0) {
        std::perror("vantrel: cannot make the stop pipe");
        return 1;
    }
    return RunHack(options.settings, choice, pszDisplay, nStopFd);
}
