// The system's local time on POSIX systems: time() converted in the caller's own record.
#include "clocks/local_time.h"

#include <time.h>

bool ReadSystemLocalTime(LocalTime& time)
{
    const time_t nNow = ::time(nullptr);
    struct tm local = {};
    if (nNow == static_cast<time_t>(-1) || !localtime_r(&nNow, &local))
        return false;
    time = {local.tm_hour, local.tm_min, local.tm_sec, local.tm_mday, local.tm_mon, local.tm_year + 1900};
    return true;
}
