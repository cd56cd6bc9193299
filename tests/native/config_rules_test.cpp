// The configuration dialog's rules: which box shows which flag, and which boxes each clock uses.
#include "settings/config_rules.h"

#include "assets/resource_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConfigRules, ClockEntriesInIndexOrder)
{
    EXPECT_STREQ(g_apszClockEntries[0], "Vantrel");
    EXPECT_STREQ(g_apszClockEntries[1], "Westminster");
    EXPECT_STREQ(g_apszClockEntries[2], "Mickey Mouse");
}

TEST(ConfigRules, CheckBoxesInTheirOrderWithTheirFlags)
{
    struct Row {
        int nControlId;
        // A pointer to member names a field of ClockSettings without needing an object, so the
        // test can check which flag a row is tied to, not just its value.
        bool ClockSettings::*pbFlag;
    };
    // The ids are written as numbers, so renumbering a box in the table fails here even if a named
    // constant changes along with it.
    const Row aExpected[kDialogCheckBoxCount] = {
        {1014, &ClockSettings::bDisableOnMonitorOff}, {1002, &ClockSettings::bBellHours},
        {1003, &ClockSettings::bBellHalfHours},       {1005, &ClockSettings::bBellQuarterHours},
        {1004, &ClockSettings::bTicTac},          {1030, &ClockSettings::bQuietHours},
        {1041, &ClockSettings::bKeepProportions},     {1043, &ClockSettings::bPixelShift},
    };
    for (int i = 0; i < kDialogCheckBoxCount; ++i) {
        EXPECT_EQ(g_aDialogCheckBoxes[i].nControlId, aExpected[i].nControlId) << "row " << i;
        EXPECT_TRUE(g_aDialogCheckBoxes[i].pbFlag == aExpected[i].pbFlag) << "row " << i;
    }
}

TEST(ConfigRules, EnablingRuleByClockIndex)
{
    // Enabled per clock index -1, 0, 1, 2, 3 (the last one stands for any unknown index).
    struct Row {
        int nControlId;
        bool abEnabled[5];
    };
    // The quarters box is enabled for clock 1 alone, while the hours and half-hours boxes are
    // disabled for clock 2 alone; the other boxes do not depend on the clock.
    const Row aRows[] = {
        {IDC_BELL_HOURS, {true, true, true, false, true}},
        {IDC_BELL_HALF_HOURS, {true, true, true, false, true}},
        {IDC_BELL_QUARTERS, {false, false, true, false, false}},
        {IDC_TICTAC, {true, true, true, true, true}},
        {IDC_MONITOR_OFF, {true, true, true, true, true}},
        {IDC_QUIET_HOURS, {true, true, true, true, true}},
        {IDC_KEEP_PROPORTIONS, {true, true, true, true, true}},
        {IDC_PIXEL_SHIFT, {true, true, true, true, true}},
    };
    // Clock indexes start at -1, so the column is nClock + 1: clock -1 reads column 0 and clock 3
    // reads column 4.
    for (const Row& row : aRows)
        for (int32_t nClock = -1; nClock <= 3; ++nClock)
            EXPECT_EQ(IsCheckBoxEnabled(row.nControlId, nClock), row.abEnabled[nClock + 1])
                << "box " << row.nControlId << ", clock " << nClock;
}

// In order: quiet from, quiet until, volume, monitors selection. The tests that pass kLevels check
// other fields.
constexpr DialogLevels kLevels = {1320, 420, 100, 0};

TEST(ConfigRules, SettingsFromControlsTakesEachBoxIntoItsOwnFlag)
{
    // One box checked at a time, so that two swapped boxes cannot pass.
    for (int nChecked = 0; nChecked < kDialogCheckBoxCount; ++nChecked) {
        // Declared inside the loop so that each round starts with every box cleared.
        bool abChecked[kDialogCheckBoxCount] = {};
        abChecked[nChecked] = true;
        const ClockSettings settings = SettingsFromControls(1, abChecked, kLevels);
        // Must follow the row order of g_aDialogCheckBoxes, because flag i is compared with box i.
        // A new box needs an entry here too: the loop below runs to kDialogCheckBoxCount, whereas
        // this array takes its size from its list.
        const bool abFlags[] = {settings.bDisableOnMonitorOff, settings.bBellHours, settings.bBellHalfHours,
                                settings.bBellQuarterHours, settings.bTicTac, settings.bQuietHours,
                                settings.bKeepProportions, settings.bPixelShift};
        for (int i = 0; i < kDialogCheckBoxCount; ++i)
            EXPECT_EQ(abFlags[i], i == nChecked) << "box " << nChecked << " checked, flag " << i;
    }
}

TEST(ConfigRules, SettingsFromControlsKeepsTheSelectionAsIs)
{
    const bool abAll[kDialogCheckBoxCount] = {true, true, true, true, true, true, true, true};
    // Even -1, no selection, must come through unchanged, unlike the monitors selection, which
    // falls back to 0.
    for (int32_t nSelection : {-1, 0, 1, 2})
        EXPECT_EQ(SettingsFromControls(nSelection, abAll, kLevels).nClock, nSelection);
}

TEST(ConfigRules, SettingsFromControlsTakesTheTimesAndTheVolume)
{
    const bool abNone[kDialogCheckBoxCount] = {};
    // Four different values, so that two swapped fields cannot pass.
    const ClockSettings settings = SettingsFromControls(0, abNone, DialogLevels{75, 1439, 37, 2});
    EXPECT_EQ(settings.nQuietFrom, 75);
    EXPECT_EQ(settings.nQuietUntil, 1439);
    EXPECT_EQ(settings.nVolume, 37);
    EXPECT_EQ(settings.nMonitors, 2);
}

TEST(ConfigRules, MonitorsSelectionOutsideTheListStoresTheDefault)
{
    const bool abNone[kDialogCheckBoxCount] = {};
    // The values just outside the accepted range 0 to 2.
    for (int32_t nSelection : {-1, 3})
        EXPECT_EQ(SettingsFromControls(0, abNone, DialogLevels{0, 0, 0, nSelection}).nMonitors, 0) << nSelection;
    // A valid selection must survive; without this check, code that stored 0 every time would pass
    // this test.
    EXPECT_EQ(SettingsFromControls(0, abNone, DialogLevels{0, 0, 0, 1}).nMonitors, 1);
}

} // namespace
