// sound_probe [share DISPLAY] COMMAND...: drives the sound player from a process of its own, for
// the tests that need a second process or an environment of their own (another sound server).
// Commands: "sync ID", "async ID", "loop ID", "stop", and "every MS ID" (ID played
// asynchronously every MS milliseconds until the process is ended). After each play or stop it
// prints "<command> <id> <milliseconds the call took>" and flushes.
#include "clocks/sound_backend.h"
#include "clocks/sound_owner_x11.h"
#include "clocks/sound_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void Timed(const char* pszCommand, int nId, unsigned nFlags)
{
    const auto start = std::chrono::steady_clock::now();
    if (nFlags)
        BackendPlaySound(nId, nFlags, 100);
    else
        BackendStopSound();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s %d %.0f\n", pszCommand, nId, took.count());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* pszCommand = argv[i];
        const bool bHasArgument = i + 1 < argc;
        if (!std::strcmp(pszCommand, "share") && bHasArgument) {
            ShareSoundsOnDisplay(argv[++i]);
        } else if (!std::strcmp(pszCommand, "sync") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlaySync);
        } else if (!std::strcmp(pszCommand, "async") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlayAsync);
        } else if (!std::strcmp(pszCommand, "loop") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlayAsyncLoop);
        } else if (!std::strcmp(pszCommand, "stop")) {
            Timed(pszCommand, 0, 0);
        } else if (!std::strcmp(pszCommand, "every") && i + 2 < argc) {
            const auto period = std::chrono::milliseconds(std::atoi(argv[i + 1]));
            const int nId = std::atoi(argv[i + 2]);
            for (auto next = std::chrono::steady_clock::now();; next += period) {
                std::this_thread::sleep_until(next);
                Timed("async", nId, kPlayAsync);
            }
        } else {
            std::fprintf(stderr, "sound_probe: bad command %s\n", pszCommand);
            return 2;
        }
    }
    return 0;
}
