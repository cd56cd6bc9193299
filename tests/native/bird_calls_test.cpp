// The bird's call sequences and trigger.
#include "clocks/bird_calls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies only the first nCount entries, so a comparison covers the number and order of the sounds
// and ignores the rest of the array; a count of 0 gives an empty vector.
std::vector<int> Sounds(int nMinute, int nHour, int nDay, int nMonth)
{
    const BirdCallSequence calls = BirdCallSounds(nMinute, nHour, nDay, nMonth);
    return std::vector<int>(calls.anSounds, calls.anSounds + calls.nCount);
}

// The closing sound carries the last call, hence nCalls - 1 plain ones: Ordinary(3) is door, call,
// call, closing sound. nCalls must be at least 1, because insert takes an unsigned count and -1
// would wrap to a huge one.
std::vector<int> Ordinary(int nCalls)
{
    std::vector<int> sounds{kSoundDoorOpens};
    sounds.insert(sounds.end(), nCalls - 1, kSoundCall);
    sounds.push_back(kSoundLastCallDoorCloses);
    return sounds;
}

TEST(BirdCalls, CallSequences)
{
    struct Case {
        int nMinute, nHour, nDay, nMonth;
        std::vector<int> expected;
    };
    const std::vector<int> special2 = {kSoundDoorOpens, kSoundSpecialDayCall, kSoundSpecialDayCall};
    // Months count from 0. On day 25 of month 0 the full hours listed have one call fewer than
    // usual and no closing sound: 15:00 gives two, 13:00 none.
    const Case aCases[] = {
        {0, 0, 3, 5, Ordinary(1)}, // midnight calls once, as one o'clock does
        {0, 1, 3, 5, Ordinary(1)},
        {0, 12, 3, 5, Ordinary(12)},
        {0, 13, 3, 5, Ordinary(1)},
        {0, 23, 3, 5, Ordinary(11)},
        {30, 17, 3, 5, Ordinary(1)},
        {0, 0, 25, 0, {kSoundDoorOpens}},
        {0, 13, 25, 0, {kSoundDoorOpens}},
        {0, 15, 25, 0, special2},
        {30, 10, 25, 0, Ordinary(1)},
        {0, 15, 25, 1, Ordinary(3)}, // February 25 is an ordinary day
        {15, 10, 3, 5, {}},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(Sounds(c.nMinute, c.nHour, c.nDay, c.nMonth), c.expected)
            << c.nHour << ":" << c.nMinute << " day " << c.nDay << " month " << c.nMonth;
}

TEST(BirdCalls, TriggerOnlyOnAChangeOfMinuteWithItsBellOn)
{
    // The arguments are the previous minute, the new minute, the hours bell and the half-hours
    // bell.
    EXPECT_TRUE(BirdCallDue(59, 0, true, false));
    EXPECT_FALSE(BirdCallDue(0, 0, true, true));   // further updates within minute 0
    EXPECT_FALSE(BirdCallDue(59, 0, false, true)); // hours bell off
    EXPECT_TRUE(BirdCallDue(29, 30, false, true));
    EXPECT_FALSE(BirdCallDue(29, 30, true, false)); // half-hours bell off
    EXPECT_FALSE(BirdCallDue(14, 15, true, true));
    EXPECT_FALSE(BirdCallDue(44, 45, true, true));
    EXPECT_TRUE(BirdCallDue(12, 30, true, true)); // a jump of the local time
}

} // namespace
