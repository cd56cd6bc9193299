// The synthesizers behind each sound of the saver. All return floating-point samples in
// roughly [-1, 1] at the rate given; levels are set afterwards by the catalogue.
#pragma once
#include "dsp.h"

#include <vector>

namespace snd {

// ---- Westminster chime (bells.cpp) ----

// The five changes of the Westminster Quarters, numbered 1 to 5.
// Plays the given changes on the four quarter bells and lets the last stroke ring to the end.
Signal WestminsterMelody(const std::vector<int>& changes, double seconds, double rate);
// One stroke of the hour bell with its decay.
Signal HourStrike(double seconds, double rate);
// Time of each stroke of a melody of n changes, in seconds from the start of the file.
std::vector<double> WestminsterStrokeTimes(int changes);

// ---- The bird clock (bird.cpp) ----

Signal DoorOpening(double seconds, double rate);
Signal CuckooCall(double seconds, double rate);
Signal LastCallAndDoorClosing(double seconds, double rate);
Signal FeastDayCall(double seconds, double rate);
// The two pipe notes of the call, in Hz: high then low, a minor third apart.
constexpr double kCuckooHigh = 698.46; // F5
constexpr double kCuckooLow = 587.33;  // D5

// ---- Escapements (ticks.cpp) ----

struct Stereo {
    Signal left;
    Signal right;
};
Stereo WallClockTic(double seconds, double rate);
Stereo WallClockTac(double seconds, double rate);
// The alarm clock's ticking: two ticks a quarter second apart, loopable.
Signal AlarmClockTicking(double seconds, double rate);

} // namespace snd
