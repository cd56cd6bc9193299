// The benchmarks' millisecond clock on Windows: the performance counter.
#include "bench/bench_clock.h"

#include <windows.h>

double NowMs()
{
    static const double s_dMsPerCount = [] {
        LARGE_INTEGER nFrequency;
        QueryPerformanceFrequency(&nFrequency);
        return 1000.0 / static_cast<double>(nFrequency.QuadPart);
    }();
    LARGE_INTEGER nCounter;
    QueryPerformanceCounter(&nCounter);
    return static_cast<double>(nCounter.QuadPart) * s_dMsPerCount;
}
