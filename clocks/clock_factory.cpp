// Creation of a model by clock index. Kept apart from the rest of the saver so that the shell's
// tests can link a recording model in its place.
#include "clocks/Clock.h"
#include "clocks/ClockMickey.h"
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"

#include <new>

bool IsKnownClock(int32_t nClock) { return nClock >= 0 && nClock <= 2; }

CClock* CreateClock(int32_t nClock)
{
    switch (nClock) {
    case 0:
        return new (std::nothrow) CClockVantrel();
    case 1:
        return new (std::nothrow) CClockWestminster();
    case 2:
        return new (std::nothrow) CClockMickey();
    default:
        return nullptr;
    }
}
