// The bird clock's calls: when a call starts and which sounds it plays.
#pragma once

constexpr int kSoundDoorOpens = 202;
constexpr int kSoundCall = 203;
constexpr int kSoundLastCallDoorCloses = 204;
constexpr int kSoundSpecialDayCall = 128;

// A call starts when the minute has just changed to 0 (hours bell on) or 30 (half-hours bell on).
bool BirdCallDue(int nPrevMinute, int nMinute, bool bBellHours, bool bBellHalfHours);

// The sounds of one call, in order: at most the door, eleven calls and the last call.
struct BirdCallSequence {
    int nCount = 0;
    int anSounds[16] = {};
};

// The calls for a snapshot taken after the bird's pause. nMonth counts from 0 (January).
// Hour 0 calls once, as 1 o'clock does; hours 13 to 23 call as 1 to 11.
BirdCallSequence BirdCallSounds(int nMinute, int nHour, int nDay, int nMonth);
