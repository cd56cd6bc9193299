// Plays the saver's embedded sounds through the system sound player, as the clocks do, for the
// end-to-end scripts to record.
//   play_sound <id>...                      each sound in turn, synchronously
//   play_sound cut <first> <second> [<ms>]  the first asynchronously, then <ms> (100) later the
//                                           second synchronously, which stops the first
// The sounds come from Vantrel.scr next to this program, opened as a data file; the saver itself
// passes no module, which names its own executable. Prints the time each call took; the exit
// code is 0 when every call succeeded, 1 when one failed, 2 on a usage or loading error.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HMODULE LoadSaver()
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    std::string path = szPath;
    path = path.substr(0, path.find_last_of('\\')) + "\\Vantrel.scr";
    HMODULE hSaver = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hSaver)
        std::fprintf(stderr, "play_sound: cannot open %s (error %lu)\n", path.c_str(), GetLastError());
    return hSaver;
}

double Seconds()
{
    static LARGE_INTEGER s_frequency = {};
    if (s_frequency.QuadPart == 0)
        QueryPerformanceFrequency(&s_frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(s_frequency.QuadPart);
}

bool Play(HMODULE hSaver, int nId, DWORD nFlags)
{
    const double dStart = Seconds();
    const BOOL bPlayed = PlaySoundA(MAKEINTRESOURCEA(nId), hSaver, SND_RESOURCE | nFlags);
    std::printf("%d %s %s %.3f\n", nId, nFlags & SND_ASYNC ? "async" : "sync", bPlayed ? "ok" : "failed",
                Seconds() - dStart);
    std::fflush(stdout);
    return bPlayed != FALSE;
}

// Opens and closes the sound device once, so that the first sound of the process does not also
// pay for connecting to the sound server, as in a saver that has been ticking for a while.
void WarmUp()
{
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 8012, 8012 * 2, 2, 16, 0};
    HWAVEOUT hWave = nullptr;
    if (waveOutOpen(&hWave, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR)
        waveOutClose(hWave);
}

int Usage()
{
    std::fprintf(stderr, "usage: play_sound <id>... | play_sound cut <first> <second> [<ms>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    HMODULE hSaver = LoadSaver();
    if (!hSaver)
        return 2;
    bool bOk = true;
    if (std::strcmp(argv[1], "cut") == 0) {
        if (argc < 4)
            return Usage();
        const DWORD nDelay = argc > 4 ? static_cast<DWORD>(std::atoi(argv[4])) : 100;
        WarmUp();
        bOk = Play(hSaver, std::atoi(argv[2]), SND_ASYNC);
        Sleep(nDelay);
        bOk = Play(hSaver, std::atoi(argv[3]), 0) && bOk;
    } else {
        for (int i = 1; i < argc; ++i)
            bOk = Play(hSaver, std::atoi(argv[i]), 0) && bOk;
    }
    FreeLibrary(hSaver);
    return bOk ? 0 : 1;
}
