// What the configuration dialog shows and stores, without Win32: the clock list's entries,
// which check box holds which settings flag, and which boxes the chosen clock can use.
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

constexpr int kDialogCheckBoxCount = 8;
// The check boxes in the order in which the dialog sets and reads them.
extern const DialogCheckBox g_aDialogCheckBoxes[kDialogCheckBoxCount];

// Whether a check box can be used with the clock of that index; -1 (nothing selected) and other
// unknown indexes are allowed.
bool IsCheckBoxEnabled(int nControlId, int32_t nClock);

// What the dialog shows besides the clock list and the check boxes.
struct DialogLevels {
    int32_t nQuietFrom;  // the first time picker, in minutes after midnight
    int32_t nQuietUntil; // the second time picker
    int32_t nVolume;     // the volume slider, 0 to 100
    int32_t nMonitors;   // the monitors list's selection, its index the stored value
};

// The record that the dialog stores: the list's selection (-1 when none), the boxes' states in
// the order of g_aDialogCheckBoxes, the two times, the volume and the monitors; a monitors
// selection outside the list (none) stores the default.
ClockSettings SettingsFromControls(int32_t nSelection, const bool (&abChecked)[kDialogCheckBoxCount],
                                   const DialogLevels& levels);
