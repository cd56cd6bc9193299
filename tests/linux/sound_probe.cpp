// sound_probe [share DISPLAY] COMMAND...: drives the sound player from a process of its own, for
// the tests that need a second process or an environment of their own (another sound server).
// Commands: "sync ID", "async ID", "loop ID", "stop", "every MS ID" (ID played asynchronously
// every MS milliseconds until the process is ended) and "pause" (waits for SIGUSR1, so that the
// test can act between two commands; one sent early is kept for it). After each play or stop it
// prints "<command> <id> <milliseconds the call took>", after "share" "share 1" when this
// process holds the display's sounds (else "share 0"), after "pause" "pause", and flushes.
#include "clocks/sound_backend.h"
#include "clocks/sound_owner_x11.h"
#include "clocks/sound_player.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Plays the sound with the flags, or stops the one playing when bStop: a synchronous play's
// flags are none.
void Timed(const char* pszCommand, int nId, unsigned nFlags, bool bStop = false)
{
    const auto start = std::chrono::steady_clock::now();
    if (bStop)
        BackendStopSound();
    else
        BackendPlaySound(nId, nFlags, 100);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s %d %.0f\n", pszCommand, nId, took.count());
    std::fflush(stdout);
}

void Print(const char* pszLine)
{
    std::printf("%s\n", pszLine);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Blocked from the start (the player's threads inherit it), so that a SIGUSR1 sent before a
    // pause waits for it.
    sigset_t resume;
    sigemptyset(&resume);
    sigaddset(&resume, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &resume, nullptr);
    for (int i = 1; i < argc; ++i) {
        const char* pszCommand = argv[i];
        const bool bHasArgument = i + 1 < argc;
        if (!std::strcmp(pszCommand, "share") && bHasArgument) {
            ShareSoundsOnDisplay(argv[++i]);
            Print(MayPlaySounds() ? "share 1" : "share 0");
        } else if (!std::strcmp(pszCommand, "pause")) {
            int nSignal = 0;
            sigwait(&resume, &nSignal);
            Print("pause");
        } else if (!std::strcmp(pszCommand, "sync") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlaySync);
        } else if (!std::strcmp(pszCommand, "async") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlayAsync);
        } else if (!std::strcmp(pszCommand, "loop") && bHasArgument) {
            Timed(pszCommand, std::atoi(argv[++i]), kPlayAsyncLoop);
        } else if (!std::strcmp(pszCommand, "stop")) {
            Timed(pszCommand, 0, 0, true);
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
