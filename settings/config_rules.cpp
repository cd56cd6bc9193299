// The configuration dialog's table of check boxes and its enabling rule.
#include "settings/config_rules.h"

#include "assets/resource_ids.h"

// Turns the dialog's state into a settings record. Each table row ties a control to a flag through
// a member pointer, so one loop stores the check boxes, and a row's position is also its index in
// abChecked. The enabling rule is not consulted when storing: a disabled box that is checked still
// stores true.
const char* const g_apszClockEntries[kClockEntryCount] = {"Vantrel", "Westminster", "Mickey Mouse"};

const DialogCheckBox g_aDialogCheckBoxes[kDialogCheckBoxCount] = {
    {IDC_MONITOR_OFF, &ClockSettings::bDisableOnMonitorOff},
    {IDC_BELL_HOURS, &ClockSettings::bBellHours},
    {IDC_BELL_HALF_HOURS, &ClockSettings::bBellHalfHours},
    {IDC_BELL_QUARTERS, &ClockSettings::bBellQuarterHours},
    {IDC_TICTAC, &ClockSettings::bTicTac},
    {IDC_QUIET_HOURS, &ClockSettings::bQuietHours},
    {IDC_KEEP_PROPORTIONS, &ClockSettings::bKeepProportions},
    {IDC_PIXEL_SHIFT, &ClockSettings::bPixelShift},
};

bool IsCheckBoxEnabled(int nControlId, int32_t nClock)
{
    switch (nControlId) {
    case IDC_BELL_HOURS:
    case IDC_BELL_HALF_HOURS:
        return nClock != 2; // the alarm clock has no chimes
    case IDC_BELL_QUARTERS:
        return nClock == 1; // only Westminster chimes the quarters
    default:
        return true;
    }
}

ClockSettings SettingsFromControls(int32_t nSelection, const bool (&abChecked)[kDialogCheckBoxCount],
                                   const DialogLevels& levels)
{
    ClockSettings settings;
    settings.nClock = nSelection;
    for (int i = 0; i < kDialogCheckBoxCount; ++i)
        settings.*g_aDialogCheckBoxes[i].pbFlag = abChecked[i];
    settings.nQuietFrom = levels.nQuietFrom;
    settings.nQuietUntil = levels.nQuietUntil;
    settings.nVolume = levels.nVolume;
    // A selection of -1 or 3 fails this test and nMonitors keeps the 0 it was constructed with.
    // nSelection gets no such test, so -1 goes into nClock as it is.
    if (levels.nMonitors >= 0 && levels.nMonitors < kMonitorEntryCount)
        settings.nMonitors = levels.nMonitors;
    return settings;
}
