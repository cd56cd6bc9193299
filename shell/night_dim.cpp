// Night mode's steps and factors.
#include "shell/night_dim.h"

#include "clocks/quiet_hours.h"

bool FollowNight(NightDim& night, int32_t nMinuteOfDay, double dSeconds)
{
    const bool bNight = night.bEnabled && IsQuietMinute(nMinuteOfDay, night.nQuietFrom, night.nQuietUntil);
    const int32_t nTarget = bNight ? kNightSteps : 0;
    if (!night.bStarted) {
        night.bStarted = true;
        night.dLastStep = dSeconds;
        const bool bChanged = night.nStep != nTarget;
        night.nStep = nTarget;
        return bChanged;
    }
    if (night.nStep == nTarget) {
        night.dLastStep = dSeconds - kNightStepSeconds;
        return false;
    }
    // The first step comes at the edge, the others a few seconds apart; a frame clock that
    // wrapped or stands still counts as a step due.
    if (dSeconds - night.dLastStep < kNightStepSeconds && dSeconds > night.dLastStep)
        return false;
    night.nStep += night.nStep < nTarget ? 1 : -1;
    night.dLastStep = dSeconds;
    return true;
}

NightFactors NightFactorsOf(const NightDim& night)
{
    const float fWay = static_cast<float>(night.nStep) / static_cast<float>(kNightSteps);
    const float fBright = static_cast<float>(night.nBrightness) / 100.0f;
    const float fGreen = night.bWarm ? fBright * kWarmGreen : fBright;
    const float fBlue = night.bWarm ? fBright * kWarmBlue : fBright;
    return {1.0f - fWay * (1.0f - fBright), 1.0f - fWay * (1.0f - fGreen), 1.0f - fWay * (1.0f - fBlue)};
}

bool IsDimmed(const NightDim& night) { return night.nStep != 0; }
