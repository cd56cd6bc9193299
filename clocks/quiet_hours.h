// Quiet hours: the part of the day in which the clocks start no sound.
#pragma once

constexpr int kMinutesPerDay = 24 * 60;

// Whether a minute after local midnight (0 to 1439) lies in the quiet time that runs from nFrom,
// included, to nUntil, excluded, across midnight when nUntil is the smaller. Equal ends make no
// quiet time: a switch left on with both pickers at the same time then changes nothing, where a
// whole silent day would look like a fault.
bool IsQuietMinute(int nMinuteOfDay, int nFrom, int nUntil);
