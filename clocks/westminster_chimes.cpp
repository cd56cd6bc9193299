// When the Westminster clock chimes, and the sounds of each chime.
#include "clocks/westminster_chimes.h"

// One table ties each chime minute to its bell switch and melody; the due test and the sound list
// both look the minute up in it, so they agree on which minutes chime.
const WestminsterChime kWestminsterChimes[4] = {
    {0, kBellHours, kSoundFullHourMelody},
    {15, kBellQuarterHours, kSoundQuarterPastMelody},
    {30, kBellHalfHours, kSoundHalfHourMelody},
    {45, kBellQuarterHours, kSoundThreeQuarterMelody},
};

namespace {

const WestminsterChime* FindChime(int nMinute)
{
    for (const WestminsterChime& chime : kWestminsterChimes)
        if (chime.nMinute == nMinute)
            return &chime;
    return nullptr;
}

void Append(WestminsterChimeSequence& sequence, int nSound)
{
    // A sound beyond the array's end is dropped; the melody and twelve strikes take 13 of the 16
    // places.
    if (sequence.nCount < static_cast<int>(sizeof sequence.anSounds / sizeof sequence.anSounds[0]))
        sequence.anSounds[sequence.nCount++] = nSound;
}

} // namespace

bool WestminsterChimeDue(int nPrevMinute, int nMinute, bool bBellHours, bool bBellHalfHours,
                         bool bBellQuarterHours)
{
    const WestminsterChime* pChime = FindChime(nMinute);
    // Going from minute 14 to 15 can chime, but a repeated call with 15 and 15 cannot.
    if (nMinute == nPrevMinute || !pChime)
        return false;
    switch (pChime->bell) {
    case kBellHours:
        return bBellHours;
    case kBellHalfHours:
        return bBellHalfHours;
    case kBellQuarterHours:
        return bBellQuarterHours;
    }
    return false;
}

WestminsterChimeSequence WestminsterChimeSounds(int nMinute, int nHour)
{
    WestminsterChimeSequence sequence;
    const WestminsterChime* pChime = FindChime(nMinute);
    if (!pChime)
        return sequence;
    Append(sequence, pChime->nMelody);
    if (nMinute == 0) {
        // Hour 15 gives 3 strikes and 12 stays 12; with 0 the loop never runs, leaving the melody
        // alone.
        const int nStrikes = nHour > 12 ? nHour - 12 : nHour;
        for (int i = 0; i < nStrikes; ++i)
            Append(sequence, kSoundHourStrike);
    }
    return sequence;
}
