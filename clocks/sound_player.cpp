// Every sound of the clocks, at the saver's own volume, through the platform's sound backend,
// or to the sink that a test sets in its place.
#include "clocks/sound_player.h"

#include "clocks/sound_backend.h"
#include "clocks/wave_volume.h"

#include <atomic>

namespace {

std::atomic<int> s_nVolume{kFullVolume};

void PlayWithBackend(int nId, unsigned nFlags)
{
    BackendPlaySound(nId, nFlags, s_nVolume.load(std::memory_order_relaxed));
}

SoundSink s_pfnSink = PlayWithBackend;

// The last request was a loop, and no stop has come since.
std::atomic<bool> s_bLoopAsked{false};

} // namespace

void PlayClockSound(int nId, unsigned nFlags)
{
    s_bLoopAsked.store(nFlags == kPlayAsyncLoop, std::memory_order_relaxed);
    s_pfnSink(nId, nFlags);
}

void StopClockSound()
{
    s_bLoopAsked.store(false, std::memory_order_relaxed);
    BackendStopSound();
}

bool ClockLoopPlaying()
{
    return s_bLoopAsked.load(std::memory_order_relaxed) && (s_pfnSink != PlayWithBackend || BackendLoopPlaying());
}

void SetSoundSink(SoundSink pfnSink) { s_pfnSink = pfnSink ? pfnSink : PlayWithBackend; }

void SetClockVolume(int nPercent)
{
    s_nVolume.store(nPercent < 0 ? 0 : nPercent > kFullVolume ? kFullVolume : nPercent, std::memory_order_relaxed);
}
