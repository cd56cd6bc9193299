// The local time that the clocks show, read through one seam that tests can set.
#pragma once

struct LocalTime {
    int nHour;   // 0 to 23
    int nMinute; // 0 to 59
    int nSecond; // 0 to 59
    int nDay;    // 1 to 31
    int nMonth;  // 0 to 11, 0 = January
    int nYear;   // in full
};

// The clocks' local time: the system's, unless a test has set another source; false when
// there is no result.
bool ReadLocalTime(LocalTime& time);

// The system's current time converted to local time (local_time_<platform>.cpp); false when
// there is no result.
bool ReadSystemLocalTime(LocalTime& time);

// Tests replace the clock; nullptr restores the real one.
using LocalTimeSource = bool (*)(LocalTime& time);
void SetLocalTimeSource(LocalTimeSource pfnSource);
