// The Westminster clock's chimes: when a chime starts and which sounds it plays.
#pragma once

constexpr int kSoundHalfHourMelody = 136;
constexpr int kSoundQuarterPastMelody = 137;
constexpr int kSoundThreeQuarterMelody = 138;
constexpr int kSoundFullHourMelody = 139;
constexpr int kSoundHourStrike = 140;

// The bell switch that enables a chime.
enum WestminsterBell {
    kBellHours,
    kBellHalfHours,
    kBellQuarterHours,
};

// One chime minute: its switch and its melody. The full hour adds the hour strikes.
struct WestminsterChime {
    int nMinute;
    WestminsterBell bell;
    int nMelody;
};

extern const WestminsterChime kWestminsterChimes[4];

// A chime starts when the minute has just changed to a chime minute whose bell is on.
bool WestminsterChimeDue(int nPrevMinute, int nMinute, bool bBellHours, bool bBellHalfHours,
                         bool bBellQuarterHours);

// The sounds of one chime, in order: at most the melody and twelve strikes.
struct WestminsterChimeSequence {
    int nCount = 0;
    int anSounds[16] = {};
};

// The chime for a snapshot: nothing outside the chime minutes. The full hour strikes the hour
// on the twelve-hour dial, except at midnight, which strikes nothing.
WestminsterChimeSequence WestminsterChimeSounds(int nMinute, int nHour);
