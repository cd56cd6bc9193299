// The shell's frame arithmetic, kept apart from the window so that tests can call it.
#pragma once
#include <cstdint>

// The elapsed time handed to Draw wraps at this many seconds. Every periodic motion and sound
// (pendulums, ticks, the alarm clock's head) repeats each second, so the wrap is invisible, and
// the float keeps the precision of the first minute however long the saver runs.
constexpr double kElapsedWrapSeconds = 60.0;

// Seconds since the frame clock started, modulo kElapsedWrapSeconds: the count times the seconds
// per count, in double precision, narrowed to float.
float ElapsedSeconds(int64_t nCounterNow, int64_t nCounterStart, float fSecondsPerCount);

// Counts one frame; true when Update is due before this frame's Draw (every fifth frame).
bool CountFrameForUpdate(int32_t& nFramesSinceUpdate);

// The buffer probe's colour, and whether a read-back (signed bytes) matches it within 2.
constexpr signed char kProbeColour[3] = {5, 5, 0};
bool ProbeColourMatches(const signed char* pRead);
