// Every sound of the saver goes through here: the platform's sound backend (sound_backend.h), by
// the catalogue's id, at the saver's own volume. The player plays one sound at a time for the
// process; a new request stops the one playing.
#pragma once

// How a sound plays, in bits of our own that each backend maps to its platform's player: at
// once or not (kPlayAsync), and over and over (kPlayAsyncLoop adds its bit to kPlayAsync's).
enum SoundPlayFlags : unsigned {
    kPlaySync = 0,      // returns when the sound has ended or has been stopped
    kPlayAsync = 1,     // returns at once
    kPlayAsyncLoop = 3, // returns at once; the sound repeats without a gap until stopped
};

void PlayClockSound(int nId, unsigned nFlags);
void StopClockSound();

// Whether the loop asked for last still plays (or will, once the sound server answers): false
// once it has been stopped or cut by another sound, or when the backend could not play it or
// lost it. Whoever wants the loop asks for it again while this is false. A test's sink plays a
// loop from its request to the next stop or sound.
bool ClockLoopPlaying();

// The level of every later sound, 0 (silent) to 100 (the sound's own level), linear in amplitude.
// The backend scales the sound itself; the system's volume is never touched.
void SetClockVolume(int nPercent);

// Tests observe the requests instead of playing them; nullptr restores the real player.
using SoundSink = void (*)(int nId, unsigned nFlags);
void SetSoundSink(SoundSink pfnSink);
