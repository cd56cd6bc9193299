// Time for the benchmarks: a millisecond clock, and the fixed local time they run the clocks at.
#pragma once
#include "clocks/local_time.h"

// Milliseconds from the platform's monotonic counter (bench_clock_win32.cpp, bench_clock_posix.cpp).
double NowMs();

// A weekday morning, away from the chime minutes: no call or chime starts, and the hands never move.
bool ReadFixedTime(LocalTime& time);
