// The fixed local time that the benchmarks run the clocks at.
#include "bench/bench_clock.h"

bool ReadFixedTime(LocalTime& time)
{
    time = {10, 8, 30, 16, 11, 2026};
    return true;
}
