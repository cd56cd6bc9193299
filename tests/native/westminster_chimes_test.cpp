// The Westminster clock's chime sequences and trigger.
#include "clocks/westminster_chimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Only the first nCount entries of anSounds belong to the sequence. The minute comes before the
// hour here, the reverse of the order in the cases below.
std::vector<int> Sounds(int nMinute, int nHour)
{
    const WestminsterChimeSequence chime = WestminsterChimeSounds(nMinute, nHour);
    return std::vector<int>(chime.anSounds, chime.anSounds + chime.nCount);
}

// The melody comes first, then one strike sound for each stroke; zero strokes leave the melody
// alone.
std::vector<int> FullHour(int nStrikes)
{
    std::vector<int> sounds{kSoundFullHourMelody};
    sounds.insert(sounds.end(), nStrikes, kSoundHourStrike);
    return sounds;
}

TEST(WestminsterChimes, ChimeSequences)
{
    struct Case {
        int nHour, nMinute;
        std::vector<int> expected;
    };
    // Strikes follow the twelve-hour dial, 13 giving 1 and 23 giving 11, but noon strikes 12 and
    // midnight none, so one remainder by 12 does not cover both. A minute without a chime gives an
    // empty sequence.
    const Case aCases[] = {
        {0, 0, FullHour(0)}, // midnight: the melody and no strike
        {1, 0, FullHour(1)},
        {12, 0, FullHour(12)},
        {13, 0, FullHour(1)},
        {23, 0, FullHour(11)},
        {12, 15, {kSoundQuarterPastMelody}}, // the quarters never strike the hour
        {0, 30, {kSoundHalfHourMelody}},
        {23, 45, {kSoundThreeQuarterMelody}},
        {10, 7, {}},
        {12, 59, {}},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(Sounds(c.nMinute, c.nHour), c.expected) << c.nHour << ":" << c.nMinute;
}

// Walks through the whole hour for each switch, so that a chime at a wrong minute is caught as
// well as a missing one.
TEST(WestminsterChimes, EachBellSwitchAloneEnablesOnlyItsMinutes)
{
    struct Switches {
        const char* pszName;
        bool bHours, bHalfHours, bQuarterHours;
        std::vector<int> chimeMinutes;
    };
    const Switches aSwitches[] = {
        {"hours", true, false, false, {0}},
        {"half-hours", false, true, false, {30}},
        {"quarter-hours", false, false, true, {15, 45}},
        {"none", false, false, false, {}},
    };
    for (const Switches& s : aSwitches) {
        for (int nMinute = 0; nMinute < 60; ++nMinute) {
            // Adding 59 steps back one minute without going negative: minute 0 gets 59, the turn
            // of the hour.
            const int nPrev = (nMinute + 59) % 60;
            const bool bExpected =
                std::find(s.chimeMinutes.begin(), s.chimeMinutes.end(), nMinute) != s.chimeMinutes.end();
            EXPECT_EQ(WestminsterChimeDue(nPrev, nMinute, s.bHours, s.bHalfHours, s.bQuarterHours), bExpected)
                << s.pszName << " bell alone, minute " << nPrev << " to " << nMinute;
        }
    }
}

TEST(WestminsterChimes, TriggerNeedsAChangeOfMinute)
{
    for (const WestminsterChime& chime : kWestminsterChimes) {
        // The clock may be updated many times within a minute; without this rule each update would
        // start the chime again, even with all three bells on.
        EXPECT_FALSE(WestminsterChimeDue(chime.nMinute, chime.nMinute, true, true, true))
            << "further updates within minute " << chime.nMinute;
        // A jump of the local time onto a chime minute chimes, whatever the minute before.
        EXPECT_TRUE(WestminsterChimeDue((chime.nMinute + 37) % 60, chime.nMinute, true, true, true))
            << "jump to minute " << chime.nMinute;
    }
}

} // namespace
