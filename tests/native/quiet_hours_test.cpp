// The quiet-time rule: from included, until excluded, across midnight or inside a day.
#include "clocks/quiet_hours.h"

#include <gtest/gtest.h>

namespace {

// Minutes since midnight, the unit IsQuietMinute works in: At(22, 0) is 1320 and At(7, 0) is 420.
// The arguments are not range-checked.
constexpr int At(int nHour, int nMinute) { return nHour * 60 + nMinute; }

TEST(QuietHours, Rule)
{
    struct Case {
        const char* pszRow;
        int nFrom;
        int nUntil;
        int nMinute;
        bool bQuiet;
    };
    // Rows give from, until, then the minute asked about. Where from is larger than until (1320
    // and 420) the quiet time wraps past midnight, so 23:59 and 0:00 are both quiet while noon is
    // not.
    const Case aCases[] = {
        // Across midnight, 22:00 to 07:00.
        {"night, a minute before", At(22, 0), At(7, 0), At(21, 59), false},
        {"night, first minute", At(22, 0), At(7, 0), At(22, 0), true},
        {"night, last minute of the day", At(22, 0), At(7, 0), At(23, 59), true},
        {"night, midnight", At(22, 0), At(7, 0), At(0, 0), true},
        {"night, last quiet minute", At(22, 0), At(7, 0), At(6, 59), true},
        {"night, until is excluded", At(22, 0), At(7, 0), At(7, 0), false},
        {"night, noon", At(22, 0), At(7, 0), At(12, 0), false},
        // Inside a day, 13:00 to 14:30.
        {"day, before", At(13, 0), At(14, 30), At(12, 59), false},
        {"day, first minute", At(13, 0), At(14, 30), At(13, 0), true},
        {"day, last quiet minute", At(13, 0), At(14, 30), At(14, 29), true},
        {"day, until is excluded", At(13, 0), At(14, 30), At(14, 30), false},
        {"day, midnight", At(13, 0), At(14, 30), At(0, 0), false},
        // Ends at the day's edges.
        {"from midnight, at midnight", 0, At(6, 0), 0, true},
        {"until midnight, last minute", At(23, 0), 0, At(23, 59), true},
        {"until midnight, midnight", At(23, 0), 0, 0, false},
        {"whole day but the last minute", 0, kMinutesPerDay - 1, kMinutesPerDay - 2, true},
        {"whole day but the last minute, last", 0, kMinutesPerDay - 1, kMinutesPerDay - 1, false},
    };
    // The minute is the first argument here but comes last in the row. All three are plain ints,
    // so the compiler would not notice a swap.
    for (const Case& c : aCases)
        EXPECT_EQ(IsQuietMinute(c.nMinute, c.nFrom, c.nUntil), c.bQuiet) << c.pszRow;
}

// Equal ends could mean no time or the whole day; the rule is no time. The longest range tried
// above therefore leaves out one minute.
TEST(QuietHours, EqualEndsMakeNoQuietTime)
{
    // ASSERT ends the test at the first quiet minute, so a broken rule does not print a failure
    // for each minute of the day.
    for (int nEnd : {0, At(7, 0), At(22, 0), kMinutesPerDay - 1})
        for (int nMinute = 0; nMinute < kMinutesPerDay; ++nMinute)
            ASSERT_FALSE(IsQuietMinute(nMinute, nEnd, nEnd)) << "ends " << nEnd << ", minute " << nMinute;
}

} // namespace
