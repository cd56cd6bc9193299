// The system's local time on Windows: the runtime's 64-bit time converted to local time.
#include "clocks/local_time.h"

#include <time.h>

bool ReadSystemLocalTime(LocalTime& time)
{
    const __time64_t nNow = _time64(nullptr);
    const struct tm* pLocal = _localtime64(&nNow);
    if (!pLocal)
        return false;
    time = {pLocal->tm_hour, pLocal->tm_min, pLocal->tm_sec, pLocal->tm_mday, pLocal->tm_mon,
            pLocal->tm_year + 1900};
    return true;
}
