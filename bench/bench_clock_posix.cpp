// The benchmarks' millisecond clock on POSIX systems: the monotonic clock.
#include "bench/bench_clock.h"

#include <time.h>

double NowMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
