// The swap chain's damage history and buffer marks.
#include "shell/swap_chain.h"

#include <algorithm>

void ForgetDamage(DamageHistory& history) { history.nKnown = 0; }

void NoteDamage(DamageHistory& history, RedrawReach change)
{
    std::copy_backward(history.anChange, history.anChange + kDamageFrames - 1, history.anChange + kDamageFrames);
    history.anChange[0] = change;
    history.nKnown = std::min(history.nKnown + 1, kDamageFrames + 1);
}

RedrawReach RepaintReach(const DamageHistory& history, int32_t nAge, RedrawReach change)
{
    // A buffer of age n holds the frame n swaps back, which must be one of the history's; the
    // n - 1 frames since changed it too.
    if (nAge <= kAgeUnknown || nAge > history.nKnown)
        return kReachWhole;
    int32_t nReach = change;
    for (int32_t i = 0; i < nAge - 1; ++i)
        nReach = std::max(nReach, history.anChange[i]);
    return static_cast<RedrawReach>(nReach);
}

uint8_t FrameMark(uint32_t nSerial) { return static_cast<uint8_t>((nSerial - 1) % 255 + 1); }

int32_t AgeFromMark(uint32_t nSerial, uint8_t nMark, uint8_t nComplement)
{
    if (nMark == 0 || nMark + nComplement != 255)
        return kAgeUnknown;
    const int32_t nAge = (static_cast<int32_t>(FrameMark(nSerial)) - nMark + 255) % 255;
    return nAge == 0 ? kAgeUnknown : nAge;
}

bool ChainCheckDue(const ChainWatch& watch, double dSeconds, uint32_t nSerial)
{
    if (!watch.bChecked || watch.nAge == kAgeUnknown)
        return true;
    return dSeconds - watch.dLastCheck >= kChainCheckSeconds || dSeconds < watch.dLastCheck ||
           nSerial - watch.nLastCheck >= kChainCheckFrames;
}

bool NoteChainCheck(ChainWatch& watch, double dSeconds, uint32_t nSerial, int32_t nAge)
{
    // While the age is unknown every frame is drawn whole: a reading after that changes nothing.
    const bool bChanged = watch.bChecked && watch.nAge != kAgeUnknown && nAge != watch.nAge;
    watch.nAge = nAge;
    watch.dLastCheck = dSeconds;
    watch.nLastCheck = nSerial;
    watch.bChecked = true;
    return bChanged;
}
