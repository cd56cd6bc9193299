// Quiet hours: whether a minute of the day lies in the quiet time.
#include "clocks/quiet_hours.h"

bool IsQuietMinute(int nMinuteOfDay, int nFrom, int nUntil)
{
    if (nFrom < nUntil)
        return nMinuteOfDay >= nFrom && nMinuteOfDay < nUntil;
    if (nFrom > nUntil)
        return nMinuteOfDay >= nFrom || nMinuteOfDay < nUntil;
    return false;
}
