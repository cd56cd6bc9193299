// What the back buffer holds when a frame starts, on any swap chain: a buffer kept across the
// swap, two exchanged, or three and more in rotation, and a chain that changes while the clock
// runs. Each frame notes how far its picture changed; a frame drawn into a back buffer of a
// known age repaints every change since the frame that buffer holds, and the whole picture when
// the age is unknown or older than what is remembered. Where the platform does not report the
// age, each frame marks its buffer with its serial number in the alpha channel of one pixel
// (alpha is never shown), and reading that mark back tells the age. Pure logic: the frame loop
// does the OpenGL side.
#pragma once
#include "clocks/redraw_cycle.h"

#include <cstdint>

// A back buffer's age: 1 when it holds the frame just shown (kept), 2 when it holds the one
// before (exchanged), and so on; 0 when what it holds is not known.
constexpr int32_t kAgeUnknown = 0;

// Frames remembered: a buffer up to this many frames older than the frame just shown (an age of
// kDamageFrames + 1) is brought up to date by a partial repaint.
constexpr int kDamageFrames = 4;

// How far each of the last frames swapped changed the picture, newest first.
struct DamageHistory {
    int32_t anChange[kDamageFrames] = {};
    // Frames swapped since the history began, up to kDamageFrames + 1: a buffer holding a frame
    // from before is repainted whole.
    int32_t nKnown = 0;
};

// The buffers may hold anything: a frame drawn into a buffer that no frame since has been drawn
// into repaints the whole picture.
void ForgetDamage(DamageHistory& history);
// A frame was swapped that changed the picture this far.
void NoteDamage(DamageHistory& history, RedrawReach change);
// How far a frame that changes the picture this far must repaint into a back buffer of this age.
RedrawReach RepaintReach(const DamageHistory& history, int32_t nAge, RedrawReach change);

// The alpha mark of the frame with this serial number (frames count from 1): 1 to 255, never 0,
// which is what a cleared buffer or one that no frame marked reads. Beside it goes its
// complement, 255 - mark, so that a buffer whose contents are undefined is not taken for a
// marked one.
uint8_t FrameMark(uint32_t nSerial);
// The age of a back buffer that reads this mark and complement, when frame nSerial is about to be
// drawn into it; kAgeUnknown when they are no frame's.
int32_t AgeFromMark(uint32_t nSerial, uint8_t nMark, uint8_t nComplement);

// How often the frame loop reads the mark back once it knows the age: a change of the chain is
// seen within a second, and the read costs a few a second. Without a frame clock, every so many
// frames swapped.
constexpr double kChainCheckSeconds = 0.25;
constexpr uint32_t kChainCheckFrames = 25;

// What the frame loop knows of the chain where the platform reports no age.
struct ChainWatch {
    int32_t nAge = kAgeUnknown; // the last age read from a mark, or the buffer probe's guess
    double dLastCheck = 0.0;    // seconds of the frame clock when it was read
    uint32_t nLastCheck = 0;    // the serial of the frame that read it
    bool bChecked = false;      // a mark has been read since the watch began
};

// Whether frame nSerial, drawn at dSeconds, reads the mark back: every frame until a mark has
// given a known age, then every kChainCheckSeconds or kChainCheckFrames, whichever comes first.
bool ChainCheckDue(const ChainWatch& watch, double dSeconds, uint32_t nSerial);
// Frame nSerial read a mark back at dSeconds that gave this age (kAgeUnknown when it could not
// tell). True when a known age has changed: the buffers may hold pictures that the frames since
// the last reading drew for another chain.
bool NoteChainCheck(ChainWatch& watch, double dSeconds, uint32_t nSerial, int32_t nAge);
