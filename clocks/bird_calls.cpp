// When the bird calls, and the sounds of each call.
#include "clocks/bird_calls.h"

// Starts a call once per matching minute, however often the time is polled, and separately turns a
// time snapshot into an ordered sound list.
bool BirdCallDue(int nPrevMinute, int nMinute, bool bBellHours, bool bBellHalfHours)
{
    if (nMinute == nPrevMinute)
        return false;
    return (nMinute == 0 && bBellHours) || (nMinute == 30 && bBellHalfHours);
}

namespace {

void Append(BirdCallSequence& sequence, int nSound)
{
    // Sounds past the array's end are dropped silently; hour 12 fills 13 of the 16 places.
    if (sequence.nCount < static_cast<int>(sizeof sequence.anSounds / sizeof sequence.anSounds[0]))
        sequence.anSounds[sequence.nCount++] = nSound;
}

} // namespace

BirdCallSequence BirdCallSounds(int nMinute, int nHour, int nDay, int nMonth)
{
    BirdCallSequence sequence;
    if (nMinute == 30) {
        Append(sequence, kSoundDoorOpens);
        Append(sequence, kSoundLastCallDoorCloses);
    } else if (nMinute == 0) {
        // Hour 15 gives 3: two calls from the loop, the third within the closing sound. Hour 0
        // skips the loop.
        const int nCount = nHour > 12 ? nHour - 12 : nHour;
        const bool bSpecialDay = nMonth == 0 && nDay == 25;
        Append(sequence, kSoundDoorOpens);
        for (int i = 1; i < nCount; ++i)
            Append(sequence, bSpecialDay ? kSoundSpecialDayCall : kSoundCall);
        if (!bSpecialDay)
            Append(sequence, kSoundLastCallDoorCloses);
    }
    return sequence;
}
