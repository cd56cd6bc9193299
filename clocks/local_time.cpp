// The local time, through a seam that tests can set.
#include "clocks/local_time.h"

#include <time.h>

namespace {

bool ReadRuntimeLocalTime(LocalTime& time)
{
    const __time64_t nNow = _time64(nullptr);
    const struct tm* pLocal = _localtime64(&nNow);
    if (!pLocal)
        return false;
    time = {pLocal->tm_hour, pLocal->tm_min, pLocal->tm_sec, pLocal->tm_mday, pLocal->tm_mon,
            pLocal->tm_year + 1900};
    return true;
}

LocalTimeSource s_pfnSource = ReadRuntimeLocalTime;

} // namespace

bool ReadLocalTime(LocalTime& time) { return s_pfnSource(time); }

void SetLocalTimeSource(LocalTimeSource pfnSource)
{
    s_pfnSource = pfnSource ? pfnSource : ReadRuntimeLocalTime;
}
