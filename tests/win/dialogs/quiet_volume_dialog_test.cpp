// The configuration dialog's quiet hours, night dimming and volume, opened for real in every
// language and driven with clicks and keys; what it stores is read back from Wine's registry.
#include "assets/resource_ids.h"
#include "settings/settings_codec.h"
#include "settings/settings_store_win32.h"
#include "shell/win32/saver_host.h"
#include "dialog_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Runs the real dialog procedure on template 2003 for each language in kDialogLanguages and checks
// the quiet hours, night dimming and volume controls. Shown and NightShown turn the controls into
// short strings, which the tests compare after opening the dialog on prepared registry values or
// after driving it. Keys go through the fixture's Press, which uses those strings to tell whether
// a press had an effect. ExpectStored reads the registry, so it is called only after OK was
// clicked and the dialog's end was waited for.
INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

// A time picker's time as minutes after midnight, -1 when it has none.
int PickerMinutes(HWND hDialog, int nId)
{
    // The message fills this struct through the pointer, which works because the dialog runs on a
    // thread of this same process. 22:00 gives 22 * 60 + 0 = 1320; seconds are dropped.
    SYSTEMTIME time = {};
    if (SendMessageA(GetDlgItem(hDialog, nId), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return -1;
    return time.wHour * 60 + time.wMinute;
}

// What the quiet hours and volume controls show: "box from-until enabled-from enabled-until
// slider text", e.g. "0 1320-420 00 100 100 %".
std::string Shown(HWND hDialog)
{
    char szValue[32] = "";
    GetDlgItemTextA(hDialog, IDC_VOLUME_VALUE, szValue, sizeof szValue);
    // For example "1 75-1439 11 0 0 %": box checked, 01:15 to 23:59, both pickers enabled, slider
    // at 0 and its text "0 %". Slider and text are read separately, so a label that lags behind
    // its slider is noticed.
    return std::to_string(IsDlgButtonChecked(hDialog, IDC_QUIET_HOURS)) + " " +
           std::to_string(PickerMinutes(hDialog, IDC_QUIET_FROM)) + "-" +
           std::to_string(PickerMinutes(hDialog, IDC_QUIET_UNTIL)) + " " +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_QUIET_FROM)) ? "1" : "0") +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_QUIET_UNTIL)) ? "1" : "0") + " " +
           std::to_string(SendMessageA(GetDlgItem(hDialog, IDC_VOLUME), TBM_GETPOS, 0, 0)) + " " + szValue;
}

// What the night controls show: "dim slider text enabled-label enabled-slider enabled-value
// enabled-warm warm", e.g. "0 30 30 % 0000 0".
std::string NightShown(HWND hDialog)
{
    char szValue[32] = "";
    GetDlgItemTextA(hDialog, IDC_NIGHT_BRIGHTNESS_VALUE, szValue, sizeof szValue);
    // The four digits cover the label, slider, value text and warm box in that order. "1 5 5 %
    // 1111 1" is dimming on at 5 with all four enabled and the warm box checked.
    return std::to_string(IsDlgButtonChecked(hDialog, IDC_NIGHT_DIM)) + " " +
           std::to_string(SendMessageA(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS), TBM_GETPOS, 0, 0)) + " " +
           szValue + " " + (IsWindowEnabled(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS_LABEL)) ? "1" : "0") +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS)) ? "1" : "0") +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS_VALUE)) ? "1" : "0") +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_NIGHT_WARM)) ? "1" : "0") + " " +
           std::to_string(IsDlgButtonChecked(hDialog, IDC_NIGHT_WARM));
}

// Each of these values is stored under the settings key as given.
void ExpectStored(std::initializer_list<RegistryValues::value_type> expectedValues)
{
    // Values that are stored but not listed by the caller are not looked at.
    const RegistryValues values = ReadSettingsKey();
    for (const auto& expected : expectedValues) {
        // Guards the at() below, which would throw on a missing name. A failed ASSERT leaves only
        // this helper, so the calling test goes on.
        ASSERT_EQ(values.count(expected.first), 1u) << expected.first;
        EXPECT_EQ(values.at(expected.first), expected.second) << expected.first;
    }
}

// Covers both groups, so Press notices a change in whichever control it drives.
std::string Everything(HWND hDialog) { return Shown(hDialog) + " | " + NightShown(hDialog); }

class QuietVolumeDialogTest : public testing::TestWithParam<LANGID> {
protected:
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

    // m_hDialog is set only after the dialog has opened, and a null window counts as failure.
    // Press and SelectHourField depend on it, so a test must call this first.
    bool Open() { return m_dialog.Open(2003, GetParam(), ConfigureDialog) && (m_hDialog = m_dialog.Window()); }

    // Presses a key on a control once it has the focus (on a time picker, with its hour field
    // selected first) and waits until the shown state changes.
    // NOTE: under load a picker now and then let a key pass unseen, once even two in a row (its
    // field no longer selected, or the key lost); a press that changes nothing is made again,
    // after the focus and the field, and is still one step, so the stored values stay exact.
    void Press(int nControlId, WPARAM nKey, bool bHourField = false)
    {
        // Taken once, before the loop, so that each try is compared with the state before the
        // first press. The key must therefore be one that changes something shown: Home on a
        // slider already at its minimum would end in the failure below.
        const std::string before = Everything(m_hDialog);
        for (int nTry = 0; nTry < 3; ++nTry) {
            // Repeated on each try, because the arrows change whichever field is selected and the
            // hour field may have lost its selection.
            if (bHourField)
                SelectHourField(nControlId);
            FocusControl(m_hDialog, nControlId);
            // The key is meant for the focused control, so it is sent only after the focus has
            // been waited for.
            EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(m_dialog.ThreadId()) == nControlId; }))
                << "the focus reaches " << nControlId;
            PressKey(m_dialog.ThreadId(), m_hDialog, nKey);
            if (WaitUntil([&] { return Everything(m_hDialog) != before; }, 1500))
                return;
        }
        // Records a failure without stopping the test, so the checks after the press still run and
        // show the state it left.
        ADD_FAILURE() << "key " << nKey << " on " << nControlId << " changed nothing in three presses";
    }

    // Clicks a time picker's first field, the hours, as a user does before using the arrows.
    void SelectHourField(int nControlId)
    {
        HWND hPicker = GetDlgItem(m_hDialog, nControlId);
        RECT client;
        GetClientRect(hPicker, &client);
        // Six pixels from the left edge lies in the first field, and half the height is the middle
        // of the text line. A client area's top is 0, so bottom is its height: 20 pixels high
        // gives y = 10.
        const LPARAM nAt = MAKELPARAM(6, client.bottom / 2);
        // The button goes down and up at the same point, a plain click. MK_LBUTTON says the button
        // is held during the first message; by the second it has been released.
        SendMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, nAt);
        SendMessageA(hPicker, WM_LBUTTONUP, 0, nAt);
    }

    // Press and SelectHourField work on this dialog only, not on a DialogThread local to a test.
    DialogThread m_dialog;
    HWND m_hDialog = nullptr;
};

TEST_P(QuietVolumeDialogTest, TheControlsAndTheirTexts)
{
    ASSERT_TRUE(Open());
    const bool bFrench = GetParam() == kFrench;
    if (GetParam() == kEnglish || bFrench) {
        char szText[64] = "";
        GetDlgItemTextA(m_hDialog, IDC_QUIET_HOURS, szText, sizeof szText);
        EXPECT_STREQ(szText, bFrench ? "Silence de" : "Quiet hours from");
        // The statics between and before, found by their text.
        EXPECT_NE(FindWindowExA(m_hDialog, nullptr, "Static", bFrench ? "\xE0" : "to"), nullptr);
        EXPECT_NE(FindWindowExA(m_hDialog, nullptr, "Static", "Volume"), nullptr);
        GetDlgItemTextA(m_hDialog, IDC_NIGHT_DIM, szText, sizeof szText);
        EXPECT_STREQ(szText, bFrench ? "Assombrir l'horloge pendant ces heures" : "Dim the clock during these hours");
        GetDlgItemTextA(m_hDialog, IDC_NIGHT_WARM, szText, sizeof szText);
        EXPECT_STREQ(szText, bFrench ? "Couleurs chaudes" : "Warm colours");
        EXPECT_NE(FindWindowExA(m_hDialog, nullptr, "Static", bFrench ? "Luminosit\xE9" : "Brightness"), nullptr);
    }
    // From here on the checks concern window classes, styles and ranges, not texts, so they run in
    // every language.
    char szClass[64] = "";
    for (int nId : {IDC_QUIET_FROM, IDC_QUIET_UNTIL}) {
        HWND hPicker = GetDlgItem(m_hDialog, nId);
        GetClassNameA(hPicker, szClass, sizeof szClass);
        EXPECT_STREQ(szClass, DATETIMEPICK_CLASSA);
        // DTS_TIMEFORMAT is 0x9 and already contains the DTS_UPDOWN bit, 0x1. Comparing with the
        // whole mask requires both bits; a non-zero test would pass with the up-down bit alone.
        EXPECT_EQ(GetWindowLongA(hPicker, GWL_STYLE) & (DTS_TIMEFORMAT | DTS_UPDOWN), DTS_TIMEFORMAT | DTS_UPDOWN)
            << "time format with up-down arrows";
    }
    GetClassNameA(GetDlgItem(m_hDialog, IDC_VOLUME), szClass, sizeof szClass);
    EXPECT_STREQ(szClass, TRACKBAR_CLASSA);
    HWND hSlider = GetDlgItem(m_hDialog, IDC_VOLUME);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETRANGEMAX, 0, 0), 100);
    HWND hBrightness = GetDlgItem(m_hDialog, IDC_NIGHT_BRIGHTNESS);
    GetClassNameA(hBrightness, szClass, sizeof szClass);
    EXPECT_STREQ(szClass, TRACKBAR_CLASSA);
    // Brightness starts at 5, not 0 as the volume does, so 4 is the highest stored value below its
    // range.
    EXPECT_EQ(SendMessageA(hBrightness, TBM_GETRANGEMIN, 0, 0), 5);
    EXPECT_EQ(SendMessageA(hBrightness, TBM_GETRANGEMAX, 0, 0), 100);
    for (int nId : {IDC_NIGHT_DIM, IDC_NIGHT_WARM}) {
        EXPECT_EQ(GetWindowLongA(GetDlgItem(m_hDialog, nId), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << nId;
    }
}

TEST_P(QuietVolumeDialogTest, DefaultsAndStoredValuesAreShown)
{
    // SetUp has deleted the key, so this first dialog shows the defaults: 1320 is 22:00 and 420 is
    // 07:00, a span across midnight.
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shown(m_hDialog), "0 1320-420 00 100 100 %") << "the defaults, the pickers disabled";
    EXPECT_EQ(NightShown(m_hDialog), "0 30 30 % 0000 0") << "no dimming, its controls disabled";
    ClickButton(m_hDialog, IDCANCEL);
    // The first dialog has to be over before the rows below write to the key. Each of them opens
    // its own.
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDCANCEL);

    // One row: the seven stored values and the two strings expected from them.
    struct Case {
        const char* pszRow;
        const char* pszQuiet;
        uint32_t nFrom, nUntil, nVolume;
        const char* pszDim;
        uint32_t nBrightness;
        const char* pszWarm;
        const char* pszShown;
        const char* pszNightShown;
    };
    // A value out of range falls back to its default, alone and without being clamped: brightness
    // 101 shows 30, not 100, and 4 shows 30, not 5. 1440 is the first minute past 23:59 (1439), so
    // it shows 1320. The pickers are enabled if either the quiet hours or the dimming is on; the
    // brightness and warm controls follow the dimming only, and when disabled they still show what
    // is stored.
    const Case aCases[] = {
        {"stored", "1", 75, 1439, 0, "1", 5, "1", "1 75-1439 11 0 0 %", "1 5 5 % 1111 1"},
        {"out of range", "1", 1440, 0xFFFFFFFF, 101, "1", 101, "0", "1 1320-420 11 100 100 %", "1 30 30 % 1111 0"},
        {"below the brightness's range", "0", 0, 0, 50, "1", 4, "1", "0 0-0 11 50 50 %", "1 30 30 % 1111 1"},
        {"dimming alone enables the times", "0", 60, 120, 100, "1", 100, "0", "0 60-120 11 100 100 %",
         "1 100 100 % 1111 0"},
        {"switch off", "0", 0, 0, 50, "0", 64, "1", "0 0-0 00 50 50 %", "0 64 64 % 0000 1"},
    };
    // The key is not deleted between rows. Each row writes all seven values, so nothing of the
    // previous one remains.
    for (const Case& c : aCases) {
        WriteSettingsValue("Quiet hours", REG_SZ, SzBytes(c.pszQuiet));
        WriteSettingsValue("Quiet from", REG_DWORD, DwordBytes(c.nFrom));
        WriteSettingsValue("Quiet until", REG_DWORD, DwordBytes(c.nUntil));
        WriteSettingsValue("Volume", REG_DWORD, DwordBytes(c.nVolume));
        WriteSettingsValue("Night dim", REG_SZ, SzBytes(c.pszDim));
        WriteSettingsValue("Night brightness", REG_DWORD, DwordBytes(c.nBrightness));
        WriteSettingsValue("Night warm", REG_SZ, SzBytes(c.pszWarm));
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog)) << c.pszRow;
        EXPECT_EQ(Shown(dialog.Window()), c.pszShown) << c.pszRow;
        EXPECT_EQ(NightShown(dialog.Window()), c.pszNightShown) << c.pszRow;
        ClickButton(dialog.Window(), IDCANCEL);
        EXPECT_EQ(dialog.WaitForEnd(5000), IDCANCEL);
    }
}

TEST_P(QuietVolumeDialogTest, DrivenControlsAreStoredOnOk)
{
    ASSERT_TRUE(Open());
    ClickButton(m_hDialog, IDC_QUIET_HOURS);
    EXPECT_EQ(Shown(m_hDialog), "1 1320-420 11 100 100 %") << "checking the box enables the pickers";
    ClickButton(m_hDialog, IDC_QUIET_HOURS);
    EXPECT_EQ(Shown(m_hDialog), "0 1320-420 00 100 100 %") << "unchecking disables them";
    // The third click leaves the box checked. The presses below need that, as a disabled picker
    // cannot take the focus.
    ClickButton(m_hDialog, IDC_QUIET_HOURS);

    // The hour arrows move the time by 60 minutes: 1320 + 60 = 1380 here, and 420 - 60 = 360 for
    // the end.
    Press(IDC_QUIET_FROM, VK_UP, true);    // 22:00 -> 23:00
    Press(IDC_QUIET_UNTIL, VK_DOWN, true); // 07:00 -> 06:00
    // A page is 10 and an arrow 1, so the volume goes 100, 90, 89.
    Press(IDC_VOLUME, VK_PRIOR);           // a page towards 0: 100 -> 90
    Press(IDC_VOLUME, VK_LEFT);            // 90 -> 89
    // The exact values also show that each press counted as a single step.
    EXPECT_EQ(Shown(m_hDialog), "1 1380-360 11 89 89 %");
    ClickButton(m_hDialog, IDOK);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);

    ExpectStored({
        {"Quiet hours", {REG_SZ, SzBytes("1")}},
        {"Quiet from", {REG_DWORD, DwordBytes(1380)}},
        {"Quiet until", {REG_DWORD, DwordBytes(360)}},
        {"Volume", {REG_DWORD, DwordBytes(89)}},
    });
}

TEST_P(QuietVolumeDialogTest, NightControlsAreDrivenAndStoredOnOk)
{
    ASSERT_TRUE(Open());
    // The quiet hours box stays unchecked here, to show that dimming needs the same two times on
    // its own.
    ClickButton(m_hDialog, IDC_NIGHT_DIM);
    EXPECT_EQ(Shown(m_hDialog), "0 1320-420 11 100 100 %") << "dimming alone enables the quiet time's pickers";
    EXPECT_EQ(NightShown(m_hDialog), "1 30 30 % 1111 0") << "and the brightness and the warm colours";
    // Has to come while dimming is on, as the warm box is disabled otherwise.
    ClickButton(m_hDialog, IDC_NIGHT_WARM);
    // Checked before dimming is switched off, so at least one of the two boxes is on throughout
    // and the pickers stay enabled.
    ClickButton(m_hDialog, IDC_QUIET_HOURS);
    ClickButton(m_hDialog, IDC_NIGHT_DIM);
    EXPECT_EQ(Shown(m_hDialog), "1 1320-420 11 100 100 %") << "the quiet hours alone keep the pickers";
    EXPECT_EQ(NightShown(m_hDialog), "0 30 30 % 0000 1") << "a disabled box keeps its check";
    ClickButton(m_hDialog, IDC_QUIET_HOURS);
    EXPECT_EQ(Shown(m_hDialog), "0 1320-420 00 100 100 %") << "neither box: the pickers disabled";
    // Dimming is switched on again because the presses below need the pickers and the brightness
    // slider enabled.
    ClickButton(m_hDialog, IDC_NIGHT_DIM);

    Press(IDC_QUIET_UNTIL, VK_UP, true);     // 07:00 -> 08:00
    Press(IDC_NIGHT_BRIGHTNESS, VK_PRIOR);   // a page towards 5: 30 -> 20
    EXPECT_EQ(NightShown(m_hDialog), "1 20 20 % 1111 1");
    // From 20 a further page would only reach 10; Home goes straight to the minimum of 5.
    Press(IDC_NIGHT_BRIGHTNESS, VK_HOME);    // the lowest: 5
    EXPECT_EQ(NightShown(m_hDialog), "1 5 5 % 1111 1");
    Press(IDC_NIGHT_BRIGHTNESS, VK_RIGHT);   // 5 -> 6
    // The end has moved from 420 to 480. The volume still reads 100 after three moves of the other
    // slider, so the two are not mixed up.
    EXPECT_EQ(Shown(m_hDialog), "0 1320-480 11 100 100 %") << "the volume stays";
    EXPECT_EQ(NightShown(m_hDialog), "1 6 6 % 1111 1");
    ClickButton(m_hDialog, IDOK);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);

    // OK also stores what was not touched: the start and the volume were absent from the key and
    // are now written with the defaults shown, 1320 and 100.
    ExpectStored({
        {"Quiet hours", {REG_SZ, SzBytes("0")}},
        {"Quiet from", {REG_DWORD, DwordBytes(1320)}},
        {"Quiet until", {REG_DWORD, DwordBytes(480)}},
        {"Volume", {REG_DWORD, DwordBytes(100)}},
        {"Night dim", {REG_SZ, SzBytes("1")}},
        {"Night brightness", {REG_DWORD, DwordBytes(6)}},
        {"Night warm", {REG_SZ, SzBytes("1")}},
    });
}

// Runs each test above once per language, with GetParam() giving that language's LANGID.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, QuietVolumeDialogTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
