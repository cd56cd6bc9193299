// The configuration dialog's quiet hours and volume, opened for real in every language
// and driven with clicks and keys; what it stores is read back from Wine's registry.
#include "assets/resource_ids.h"
#include "settings/settings_codec.h"
#include "shell/saver_host.h"
#include "dialog_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

// A time picker's time as minutes after midnight, -1 when it has none.
int PickerMinutes(HWND hDialog, int nId)
{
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
    return std::to_string(IsDlgButtonChecked(hDialog, IDC_QUIET_HOURS)) + " " +
           std::to_string(PickerMinutes(hDialog, IDC_QUIET_FROM)) + "-" +
           std::to_string(PickerMinutes(hDialog, IDC_QUIET_UNTIL)) + " " +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_QUIET_FROM)) ? "1" : "0") +
           (IsWindowEnabled(GetDlgItem(hDialog, IDC_QUIET_UNTIL)) ? "1" : "0") + " " +
           std::to_string(SendMessageA(GetDlgItem(hDialog, IDC_VOLUME), TBM_GETPOS, 0, 0)) + " " + szValue;
}

class QuietVolumeDialogTest : public testing::TestWithParam<LANGID> {
protected:
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

    bool Open() { return m_dialog.Open(2003, GetParam(), ConfigureDialog) && (m_hDialog = m_dialog.Window()); }

    // Presses a key on a control once it has the focus (on a time picker, with its hour field
    // selected first) and waits until the shown state changes.
    // NOTE: under load a picker now and then let a key pass unseen, once even two in a row (its
    // field no longer selected, or the key lost); a press that changes nothing is made again,
    // after the focus and the field, and is still one step, so the stored values stay exact.
    void Press(int nControlId, WPARAM nKey, bool bHourField = false)
    {
        const std::string before = Shown(m_hDialog);
        for (int nTry = 0; nTry < 3; ++nTry) {
            if (bHourField)
                SelectHourField(nControlId);
            FocusControl(m_hDialog, nControlId);
            EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(m_dialog.ThreadId()) == nControlId; }))
                << "the focus reaches " << nControlId;
            PressKey(m_dialog.ThreadId(), m_hDialog, nKey);
            if (WaitUntil([&] { return Shown(m_hDialog) != before; }, 1500))
                return;
        }
        ADD_FAILURE() << "key " << nKey << " on " << nControlId << " changed nothing in three presses";
    }

    // Clicks a time picker's first field, the hours, as a user does before using the arrows.
    void SelectHourField(int nControlId)
    {
        HWND hPicker = GetDlgItem(m_hDialog, nControlId);
        RECT client;
        GetClientRect(hPicker, &client);
        const LPARAM nAt = MAKELPARAM(6, client.bottom / 2);
        SendMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, nAt);
        SendMessageA(hPicker, WM_LBUTTONUP, 0, nAt);
    }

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
    }
    char szClass[64] = "";
    for (int nId : {IDC_QUIET_FROM, IDC_QUIET_UNTIL}) {
        HWND hPicker = GetDlgItem(m_hDialog, nId);
        GetClassNameA(hPicker, szClass, sizeof szClass);
        EXPECT_STREQ(szClass, DATETIMEPICK_CLASSA);
        EXPECT_EQ(GetWindowLongA(hPicker, GWL_STYLE) & (DTS_TIMEFORMAT | DTS_UPDOWN), DTS_TIMEFORMAT | DTS_UPDOWN)
            << "time format with up-down arrows";
    }
    GetClassNameA(GetDlgItem(m_hDialog, IDC_VOLUME), szClass, sizeof szClass);
    EXPECT_STREQ(szClass, TRACKBAR_CLASSA);
    HWND hSlider = GetDlgItem(m_hDialog, IDC_VOLUME);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETRANGEMAX, 0, 0), 100);
}

TEST_P(QuietVolumeDialogTest, DefaultsAndStoredValuesAreShown)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shown(m_hDialog), "0 1320-420 00 100 100 %") << "the defaults, the pickers disabled";
    ClickButton(m_hDialog, IDCANCEL);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDCANCEL);

    struct Case {
        const char* pszRow;
        const char* pszQuiet;
        uint32_t nFrom, nUntil, nVolume;
        const char* pszShown;
    };
    const Case aCases[] = {
        {"stored", "1", 75, 1439, 0, "1 75-1439 11 0 0 %"},
        {"out of range", "1", 1440, 0xFFFFFFFF, 101, "1 1320-420 11 100 100 %"},
        {"switch off", "0", 0, 0, 50, "0 0-0 00 50 50 %"},
    };
    for (const Case& c : aCases) {
        WriteSettingsValue("Quiet hours", REG_SZ, SzBytes(c.pszQuiet));
        WriteSettingsValue("Quiet from", REG_DWORD, DwordBytes(c.nFrom));
        WriteSettingsValue("Quiet until", REG_DWORD, DwordBytes(c.nUntil));
        WriteSettingsValue("Volume", REG_DWORD, DwordBytes(c.nVolume));
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog)) << c.pszRow;
        EXPECT_EQ(Shown(dialog.Window()), c.pszShown) << c.pszRow;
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
    ClickButton(m_hDialog, IDC_QUIET_HOURS);

    Press(IDC_QUIET_FROM, VK_UP, true);    // 22:00 -> 23:00
    Press(IDC_QUIET_UNTIL, VK_DOWN, true); // 07:00 -> 06:00
    Press(IDC_VOLUME, VK_PRIOR);           // a page towards 0: 100 -> 90
    Press(IDC_VOLUME, VK_LEFT);            // 90 -> 89
    EXPECT_EQ(Shown(m_hDialog), "1 1380-360 11 89 89 %");
    ClickButton(m_hDialog, IDOK);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);

    const RegistryValues values = ReadSettingsKey();
    const RegistryValues::value_type aExpected[] = {
        {"Quiet hours", {REG_SZ, SzBytes("1")}},
        {"Quiet from", {REG_DWORD, DwordBytes(1380)}},
        {"Quiet until", {REG_DWORD, DwordBytes(360)}},
        {"Volume", {REG_DWORD, DwordBytes(89)}},
    };
    for (const auto& expected : aExpected) {
        ASSERT_EQ(values.count(expected.first), 1u) << expected.first;
        EXPECT_EQ(values.at(expected.first), expected.second) << expected.first;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, QuietVolumeDialogTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
