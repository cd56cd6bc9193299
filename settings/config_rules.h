// What the configuration dialog shows and stores, without Win32: the clock list's entries,
// which check box holds which settings flag, and which controls the choices made leave usable.
#pragma once
#include "settings/settings_codec.h"

constexpr int kClockEntryCount = 3;
// The monitors list's entries: the main monitor, every monitor, across all monitors.
constexpr int kMonitorEntryCount = 3;
// The clock list's entries, added in this order so that an entry's index is its clock index.
extern const char* const g_apszClockEntries[kClockEntryCount];

struct DialogCheckBox {
    int nControlId;              // the check box's control id
    bool ClockSettings::*pbFlag; // the settings flag that it shows and sets
};

constexpr int kDialogCheckBoxCount = 10;
// The check boxes in the order in which the dialog sets and reads them.
extern const DialogCheckBox g_aDialogCheckBoxes[kDialogCheckBoxCount];

// The choices that other controls' use depends on.
struct DialogChoices {
    int32_t nClock;   // the clock list's selection, -1 when none
    bool bQuietHours; // the sounds' quiet hours box
    bool bNightDim;   // the dimming box
};

constexpr int kRuledControlCount = 15;
// Every control whose use depends on the choices: the check boxes, the quiet time's two time
// pickers, the brightness slider, its label and its value.
extern const int g_anRuledControls[kRuledControlCount];

// Whether a control can be used: a sound box when the clock has that sound (-1, nothing
// selected, and other unknown indexes allow every box); the quiet time's pickers while the
// sounds' quiet hours or the dimming is on, since both use that time; the brightness and the
// warm colours box while the dimming is on. Every other control always.
bool IsControlEnabled(int nControlId, const DialogChoices& choices);

// What the dialog shows besides the clock list and the check boxes.
struct DialogLevels {
    int32_t nQuietFrom;       // the first time picker, in minutes after midnight
    int32_t nQuietUntil;      // the second time picker
    int32_t nVolume;          // the volume slider, 0 to 100
    int32_t nMonitors;        // the monitors list's selection, its index the stored value
    int32_t nNightBrightness; // the brightness slider, kNightBrightnessMin to kNightBrightnessMax
};

// The record that the dialog stores: the list's selection (-1 when none), the boxes' states in
// the order of g_aDialogCheckBoxes, the two times, the volume, the monitors and the night
// brightness; a monitors selection outside the list (none) stores the default.
ClockSettings SettingsFromControls(int32_t nSelection, const bool (&abChecked)[kDialogCheckBoxCount],
                                   const DialogLevels& levels);
