// The shell's frame arithmetic: elapsed time, update cadence, probe colour.
#include "shell/frame_logic.h"

#include <cmath>
#include <cstdlib>

// Subtracts the counts as integers and wraps in double before narrowing, so a long run costs no
// precision: 125 seconds gives 5.
float ElapsedSeconds(int64_t nCounterNow, int64_t nCounterStart, float fSecondsPerCount)
{
    const int64_t nCount = nCounterNow - nCounterStart;
    const double dSeconds = static_cast<double>(nCount) * static_cast<double>(fSecondsPerCount);
    return static_cast<float>(std::fmod(dSeconds, kElapsedWrapSeconds));
}

bool CountFrameForUpdate(int32_t& nFramesSinceUpdate)
{
    ++nFramesSinceUpdate;
    // Starting from 0, four calls return false; the fifth reaches 5, resets and returns true.
    if (nFramesSinceUpdate > 4) {
        nFramesSinceUpdate = 0;
        return true;
    }
    return false;
}

bool ProbeColourMatches(const signed char* pRead)
{
    for (int i = 0; i < 3; ++i) {
        // Accepts 3 to 7 for red and green, so black fails.
        if (std::abs(pRead[i] - kProbeColour[i]) > 2)
            return false;
    }
    return true;
}
