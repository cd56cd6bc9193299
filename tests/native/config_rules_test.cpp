// The configuration dialog's rules: which box shows which flag, which boxes each clock uses, and
// which quiet-time and night controls the quiet hours and dimming boxes leave usable.
#include "settings/config_rules.h"

#include "assets/resource_ids.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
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
        bool ClockSettings::*pbFlag;
    };
    const Row aExpected[kDialogCheckBoxCount] = {
        {1014, &ClockSettings::bDisableOnMonitorOff}, {1002, &ClockSettings::bBellHours},
        {1003, &ClockSettings::bBellHalfHours},       {1005, &ClockSettings::bBellQuarterHours},
        {1004, &ClockSettings::bTicTac},          {1030, &ClockSettings::bQuietHours},
        {1041, &ClockSettings::bKeepProportions},     {1043, &ClockSettings::bPixelShift},
        {1035, &ClockSettings::bNightDim},            {1038, &ClockSettings::bNightWarm},
    };
    for (int i = 0; i < kDialogCheckBoxCount; ++i) {
        EXPECT_EQ(g_aDialogCheckBoxes[i].nControlId, aExpected[i].nControlId) << "row " << i;
        EXPECT_TRUE(g_aDialogCheckBoxes[i].pbFlag == aExpected[i].pbFlag) << "row " << i;
    }
}

TEST(ConfigRules, EnablingRuleByClockIndex)
{
    // Enabled per clock index -1, 0, 1, 2, 3 (the last one stands for any unknown index), with
    // the quiet hours and the dimming both on, so that only the clock decides.
    struct Row {
        int nControlId;
        bool abEnabled[5];
    };
    const Row aRows[] = {
        {IDC_BELL_HOURS, {true, true, true, false, true}},
        {IDC_BELL_HALF_HOURS, {true, true, true, false, true}},
        {IDC_BELL_QUARTERS, {false, false, true, false, false}},
        {IDC_TICTAC, {true, true, true, true, true}},
        {IDC_MONITOR_OFF, {true, true, true, true, true}},
        {IDC_QUIET_HOURS, {true, true, true, true, true}},
        {IDC_KEEP_PROPORTIONS, {true, true, true, true, true}},
        {IDC_PIXEL_SHIFT, {true, true, true, true, true}},
        {IDC_NIGHT_DIM, {true, true, true, true, true}},
        {IDC_NIGHT_WARM, {true, true, true, true, true}},
        {IDC_QUIET_FROM, {true, true, true, true, true}},
        {IDC_NIGHT_BRIGHTNESS, {true, true, true, true, true}},
    };
    for (const Row& row : aRows)
        for (int32_t nClock = -1; nClock <= 3; ++nClock)
            EXPECT_EQ(IsControlEnabled(row.nControlId, DialogChoices{nClock, true, true}), row.abEnabled[nClock + 1])
                << "control " << row.nControlId << ", clock " << nClock;
}

TEST(ConfigRules, QuietTimeAndNightControlsFollowTheirBoxes)
{
    // Enabled with neither box, the quiet hours alone, the dimming alone, both: the time pickers
    // serve both, the brightness and the warm colours only the dimming; the boxes themselves and
    // the sounds stay as they are.
    struct Row {
        int nControlId;
        bool abEnabled[4];
    };
    const Row aRows[] = {
        {IDC_QUIET_FROM, {false, true, true, true}},
        {IDC_QUIET_UNTIL, {false, true, true, true}},
        {IDC_NIGHT_BRIGHTNESS_LABEL, {false, false, true, true}},
        {IDC_NIGHT_BRIGHTNESS, {false, false, true, true}},
        {IDC_NIGHT_BRIGHTNESS_VALUE, {false, false, true, true}},
        {IDC_NIGHT_WARM, {false, false, true, true}},
        {IDC_QUIET_HOURS, {true, true, true, true}},
        {IDC_NIGHT_DIM, {true, true, true, true}},
        {IDC_TICTAC, {true, true, true, true}},
        {IDC_VOLUME, {true, true, true, true}},
    };
    for (const Row& row : aRows) {
        for (int nBoxes = 0; nBoxes < 4; ++nBoxes) {
            const bool bQuiet = nBoxes == 1 || nBoxes == 3, bDim = nBoxes >= 2;
            for (int32_t nClock : {0, 2})
                EXPECT_EQ(IsControlEnabled(row.nControlId, DialogChoices{nClock, bQuiet, bDim}), row.abEnabled[nBoxes])
                    << "control " << row.nControlId << ", quiet hours " << bQuiet << ", dimming " << bDim;
        }
    }
}

TEST(ConfigRules, TheRuledControlsAreTheBoxesThePickersAndTheBrightness)
{
    std::multiset<int> ruled(std::begin(g_anRuledControls), std::end(g_anRuledControls));
    std::multiset<int> expected = {IDC_QUIET_FROM, IDC_QUIET_UNTIL, IDC_NIGHT_BRIGHTNESS_LABEL, IDC_NIGHT_BRIGHTNESS,
                                   IDC_NIGHT_BRIGHTNESS_VALUE};
    for (const DialogCheckBox& box : g_aDialogCheckBoxes)
        expected.insert(box.nControlId);
    EXPECT_EQ(ruled, expected);
}

constexpr DialogLevels kLevels = {1320, 420, 100, 0, 30};

TEST(ConfigRules, SettingsFromControlsTakesEachBoxIntoItsOwnFlag)
{
    // One box checked at a time, so that two swapped boxes cannot pass.
    for (int nChecked = 0; nChecked < kDialogCheckBoxCount; ++nChecked) {
        bool abChecked[kDialogCheckBoxCount] = {};
        abChecked[nChecked] = true;
        const ClockSettings settings = SettingsFromControls(1, abChecked, kLevels);
        const bool abFlags[] = {settings.bDisableOnMonitorOff, settings.bBellHours, settings.bBellHalfHours,
                                settings.bBellQuarterHours, settings.bTicTac, settings.bQuietHours,
                                settings.bKeepProportions, settings.bPixelShift, settings.bNightDim,
                                settings.bNightWarm};
        for (int i = 0; i < kDialogCheckBoxCount; ++i)
            EXPECT_EQ(abFlags[i], i == nChecked) << "box " << nChecked << " checked, flag " << i;
    }
}

TEST(ConfigRules, SettingsFromControlsKeepsTheSelectionAsIs)
{
    const bool abAll[kDialogCheckBoxCount] = {true, true, true, true, true, true, true, true, true, true};
    for (int32_t nSelection : {-1, 0, 1, 2})
        EXPECT_EQ(SettingsFromControls(nSelection, abAll, kLevels).nClock, nSelection);
}

TEST(ConfigRules, SettingsFromControlsTakesTheTimesAndTheLevels)
{
    const bool abNone[kDialogCheckBoxCount] = {};
    const ClockSettings settings = SettingsFromControls(0, abNone, DialogLevels{75, 1439, 37, 2, 5});
    EXPECT_EQ(settings.nQuietFrom, 75);
    EXPECT_EQ(settings.nQuietUntil, 1439);
    EXPECT_EQ(settings.nVolume, 37);
    EXPECT_EQ(settings.nMonitors, 2);
    EXPECT_EQ(settings.nNightBrightness, 5);
    EXPECT_EQ(SettingsFromControls(0, abNone, DialogLevels{0, 0, 0, 0, 100}).nNightBrightness, 100);
}

TEST(ConfigRules, MonitorsSelectionOutsideTheListStoresTheDefault)
{
    const bool abNone[kDialogCheckBoxCount] = {};
    for (int32_t nSelection : {-1, 3})
        EXPECT_EQ(SettingsFromControls(0, abNone, DialogLevels{0, 0, 0, nSelection, 30}).nMonitors, 0) << nSelection;
    EXPECT_EQ(SettingsFromControls(0, abNone, DialogLevels{0, 0, 0, 1, 30}).nMonitors, 1);
}

} // namespace
