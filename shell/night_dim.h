// Night mode: inside the quiet time the picture is drawn at a fraction of its brightness, and in
// warm colours when asked (red kept, green and blue lowered, as a night light). Crossing the
// quiet time's edge, the picture goes over in small steps through about a minute; a clock that
// starts inside the quiet time starts dimmed. Pure logic: the frame loop multiplies what a frame
// redraws by the factors.
#pragma once
#include <cstdint>

// Steps from day to night, each a twentieth of the way, one every few seconds.
constexpr int32_t kNightSteps = 20;
constexpr double kNightStepSeconds = 3.0;
// What warm colours keep of green and blue, on top of the brightness.
constexpr float kWarmGreen = 0.6f;
constexpr float kWarmBlue = 0.3f;

struct NightDim {
    bool bEnabled = false;        // dim during the quiet time
    int32_t nBrightness = 100;    // per cent of the picture's own pixel values then
    bool bWarm = false;           // warm colours then
    int32_t nQuietFrom = 0;       // the quiet time's first minute after local midnight
    int32_t nQuietUntil = 0;      // the first minute after it
    int32_t nStep = 0;            // 0 by day, kNightSteps at night, between while it goes over
    double dLastStep = 0.0;       // the frame clock's seconds at the last step
    bool bStarted = false;        // the step has been set once: the first goes straight there
};

// Takes the step towards the night or the day of this minute, when one is due at dSeconds.
// True when the step changed: the picture must be redrawn whole.
bool FollowNight(NightDim& night, int32_t nMinuteOfDay, double dSeconds);

// The factors by which the picture's red, green and blue are multiplied at the current step;
// all 1 by day.
struct NightFactors {
    float fRed, fGreen, fBlue;
};
NightFactors NightFactorsOf(const NightDim& night);
bool IsDimmed(const NightDim& night);
