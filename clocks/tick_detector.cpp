// The wall clocks' tic and tac detection.
#include "clocks/tick_detector.h"

#include <cstdint>

float FractionOf(float fSeconds)
{
    return static_cast<float>(fSeconds - static_cast<float>(static_cast<int32_t>(fSeconds)));
}

unsigned DetectTicks(TickDetector& detector, float fSeconds)
{
    const float fFraction = FractionOf(fSeconds);
    if (!detector.bSet) {
        detector.fPrevFraction = fFraction;
        detector.bSet = true;
    }
    unsigned nSounds = kTickNone;
    // Strict on the previous fraction, inclusive on the new one.
    if (detector.fPrevFraction < 0.1f && fFraction >= 0.1f)
        nSounds |= kTickTic;
    if (detector.fPrevFraction < 0.6f && fFraction >= 0.6f)
        nSounds |= kTickTac;
    detector.fPrevFraction = fFraction;
    return nSounds;
}
