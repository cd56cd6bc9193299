// The local time, through a seam that tests can set.
#include "clocks/local_time.h"

namespace {

LocalTimeSource s_pfnSource = ReadSystemLocalTime;

} // namespace

bool ReadLocalTime(LocalTime& time) { return s_pfnSource(time); }

void SetLocalTimeSource(LocalTimeSource pfnSource)
{
    s_pfnSource = pfnSource ? pfnSource : ReadSystemLocalTime;
}
