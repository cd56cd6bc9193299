// Tick detection of the wall clocks: a tic when the fraction of the elapsed seconds passes
// 0.1 and a tac when it passes 0.6, in step with a pendulum that swings once per second.
#pragma once

constexpr int kSoundTic = 141;
constexpr int kSoundTac = 135;
constexpr int kSoundAlarmTicking = 142;

// The fraction seen by the previous detection; unset until the first detection runs.
struct TickDetector {
    float fPrevFraction = 0.0f;
    bool bSet = false;
};

enum TickSounds : unsigned {
    kTickNone = 0,
    kTickTic = 1,
    kTickTac = 2, // when both are due the tic plays first
};

// The fractional part of the elapsed seconds, in single precision.
float FractionOf(float fSeconds);

// One detection: which sounds this frame plays. The first detection plays nothing.
unsigned DetectTicks(TickDetector& detector, float fSeconds);
