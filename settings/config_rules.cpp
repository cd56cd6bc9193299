// The configuration dialog's table of check boxes and its enabling rules.
#include "settings/config_rules.h"

#include "assets/resource_ids.h"

// Ties control ids to settings flags, decides which controls the current choices leave usable, and
// turns control states into a settings record, without calling a window itself. The dialog loops
// over the check box table to fill and read the boxes, and passes each id of the ruled list to
// IsControlEnabled. SettingsFromControls walks the same check box table, so the state array it
// gets has to follow that order.
const char* const g_apszClockEntries[kClockEntryCount] = {"Vantrel", "Westminster", "Mickey Mouse"};

// A missing row would still compile and leave a null member pointer, which the loops over the
// table would then use.
const DialogCheckBox g_aDialogCheckBoxes[kDialogCheckBoxCount] = {
    {IDC_MONITOR_OFF, &ClockSettings::bDisableOnMonitorOff},
    {IDC_BELL_HOURS, &ClockSettings::bBellHours},
    {IDC_BELL_HALF_HOURS, &ClockSettings::bBellHalfHours},
    {IDC_BELL_QUARTERS, &ClockSettings::bBellQuarterHours},
    {IDC_TICTAC, &ClockSettings::bTicTac},
    {IDC_QUIET_HOURS, &ClockSettings::bQuietHours},
    {IDC_KEEP_PROPORTIONS, &ClockSettings::bKeepProportions},
    {IDC_PIXEL_SHIFT, &ClockSettings::bPixelShift},
    {IDC_NIGHT_DIM, &ClockSettings::bNightDim},
    {IDC_NIGHT_WARM, &ClockSettings::bNightWarm},
};

const int g_anRuledControls[kRuledControlCount] = {
    IDC_MONITOR_OFF, IDC_BELL_HOURS,       IDC_BELL_HALF_HOURS, IDC_BELL_QUARTERS, IDC_TICTAC,
    IDC_QUIET_HOURS, IDC_KEEP_PROPORTIONS, IDC_PIXEL_SHIFT,     IDC_NIGHT_DIM,     IDC_NIGHT_WARM,
    IDC_QUIET_FROM,  IDC_QUIET_UNTIL,      IDC_NIGHT_BRIGHTNESS_LABEL, IDC_NIGHT_BRIGHTNESS,
    IDC_NIGHT_BRIGHTNESS_VALUE,
};

bool IsControlEnabled(int nControlId, const DialogChoices& choices)
{
    switch (nControlId) {
    case IDC_BELL_HOURS:
    case IDC_BELL_HALF_HOURS:
        return choices.nClock != 2; // the alarm clock has no chimes
    case IDC_BELL_QUARTERS:
        return choices.nClock == 1; // only Westminster chimes the quarters
    case IDC_QUIET_FROM:
    case IDC_QUIET_UNTIL:
        return choices.bQuietHours || choices.bNightDim;
    case IDC_NIGHT_BRIGHTNESS_LABEL:
    case IDC_NIGHT_BRIGHTNESS:
    case IDC_NIGHT_BRIGHTNESS_VALUE:
    case IDC_NIGHT_WARM:
        return choices.bNightDim;
    default:
        // Controls without a rule, such as the tick and pixel shift boxes, land here and stay
        // usable.
        return true;
    }
}

ClockSettings SettingsFromControls(int32_t nSelection, const bool (&abChecked)[kDialogCheckBoxCount],
                                   const DialogLevels& levels)
{
    // Starting from the defaults gives the monitors field its value when the selection below is
    // rejected: -1 leaves it at 0.
    ClockSettings settings;
    settings.nClock = nSelection;
    for (int i = 0; i < kDialogCheckBoxCount; ++i)
        settings.*g_aDialogCheckBoxes[i].pbFlag = abChecked[i];
    settings.nQuietFrom = levels.nQuietFrom;
    settings.nQuietUntil = levels.nQuietUntil;
    settings.nVolume = levels.nVolume;
    settings.nNightBrightness = levels.nNightBrightness;
    if (levels.nMonitors >= 0 && levels.nMonitors < kMonitorEntryCount)
        settings.nMonitors = levels.nMonitors;
    return settings;
}
