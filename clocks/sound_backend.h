// The platform's sound player, under every sound of the clocks (sound_player.h adds the tests'
// sink and the saver's volume on top). Each platform has one file, sound_backend_<platform>.cpp,
// chosen by the build. What the chime tasks rely on, on every platform:
// - one sound at a time for the process: a new play cuts the one playing;
// - kPlaySync returns when its sound has ended or has been stopped, from any thread;
// - kPlayAsync returns at once, kPlayAsyncLoop repeats the sound without a gap until stopped;
// - BackendStopSound stops whatever plays, at once.
#pragma once

// Plays the catalogue's "WAVE" nId at nVolume per cent of its own level (0 to 100, linear in
// amplitude) with one of the kPlay flags of sound_player.h. A sound that cannot be played, or no
// sound device at all, plays nothing: never an error box, never a wait.
void BackendPlaySound(int nId, unsigned nFlags, int nVolume);

void BackendStopSound();

// Whether the looped sound asked for last can still be heard, now or once the sound server has
// answered. A backend that may drop a loop (Linux: another instance holds the display's sounds,
// or the server is away) says false then; stops, and other sounds that cut the loop, the sound
// player keeps track of itself.
bool BackendLoopPlaying();
