// Playing sounds by resource id through the system sound player.
#include "clocks/sound_player.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

void PlayWithSystemPlayer(int nId, unsigned nFlags)
{
    PlaySoundA(MAKEINTRESOURCEA(nId), nullptr, nFlags);
}

SoundSink s_pfnSink = PlayWithSystemPlayer;

} // namespace

void PlayClockSound(int nId, unsigned nFlags) { s_pfnSink(nId, nFlags); }

void StopClockSound() { PlaySoundA(nullptr, nullptr, 0); }

void SetSoundSink(SoundSink pfnSink) { s_pfnSink = pfnSink ? pfnSink : PlayWithSystemPlayer; }
