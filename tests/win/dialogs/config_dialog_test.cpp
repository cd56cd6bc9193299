// The configuration dialog, opened for real in English and in French and driven with keys and
// clicks; what it stores is read back from Wine's registry.
#include "assets/resource_ids.h"
#include "settings/settings_codec.h"
#include "shell/saver_host.h"
#include "dialog_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

// The five sound and monitor boxes, in the order the expectations below list them.
const int kBoxes[] = {IDC_BELL_HOURS, IDC_BELL_HALF_HOURS, IDC_BELL_QUARTERS, IDC_TICTAC, IDC_MONITOR_OFF};

std::string Boxes(HWND hDialog, bool bEnabled)
{
    std::string states;
    for (int nId : kBoxes)
        states += bEnabled ? (IsWindowEnabled(GetDlgItem(hDialog, nId)) ? '1' : '0')
                           : (IsDlgButtonChecked(hDialog, nId) == BST_CHECKED ? '1' : '0');
    return states;
}
std::string Enabled(HWND hDialog) { return Boxes(hDialog, true); }
std::string Checked(HWND hDialog) { return Boxes(hDialog, false); }

int Selection(HWND hDialog)
{
    return static_cast<int>(SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_GETCURSEL, 0, 0));
}

class ConfigDialogTest : public testing::TestWithParam<LANGID> {
protected:
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

    bool Open() { return m_dialog.Open(2003, GetParam(), ConfigureDialog) && (m_hDialog = m_dialog.Window()); }

    // Picks a clock with the keyboard, as a user does in the closed list: Home, then Down.
    void ChooseClock(int nClock)
    {
        FocusControl(m_hDialog, IDC_CLOCK);
        PressKey(m_dialog.ThreadId(), m_hDialog, VK_HOME);
        ASSERT_TRUE(WaitUntil([&] { return Selection(m_hDialog) == 0; })) << "Home selects the first clock";
        for (int i = 1; i <= nClock; ++i) {
            PressKey(m_dialog.ThreadId(), m_hDialog, VK_DOWN);
            ASSERT_TRUE(WaitUntil([&] { return Selection(m_hDialog) == i; })) << "Down selects clock " << i;
        }
    }

    DialogThread m_dialog;
    HWND m_hDialog = nullptr;
};

TEST_P(ConfigDialogTest, WithoutStoredSettingsShowsTheDefaults)
{
    ASSERT_TRUE(Open());
    HWND hList = GetDlgItem(m_hDialog, IDC_CLOCK);
    ASSERT_EQ(SendMessageA(hList, CB_GETCOUNT, 0, 0), 3);
    const wchar_t* apszEntries[] = {L"Vantrel", L"Westminster", L"Mickey Mouse"};
    for (int i = 0; i < 3; ++i) {
        wchar_t szEntry[64] = L"";
        SendMessageW(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szEntry));
        EXPECT_STREQ(szEntry, apszEntries[i]);
    }
    EXPECT_EQ(Selection(m_hDialog), 0);
    EXPECT_EQ(Checked(m_hDialog), "11111");
    EXPECT_EQ(Enabled(m_hDialog), "11011") << "hours, half-hours, quarters, ticks, monitor";
    EXPECT_EQ(FocusedControlId(m_dialog.ThreadId()), IDOK);
}

TEST_P(ConfigDialogTest, EachClockEnablesTheBoxesItCanUse)
{
    ASSERT_TRUE(Open());
    struct Row {
        int nClock;
        const char* pszEnabled; // hours, half-hours, quarters, ticks, monitor
    };
    for (const Row& row : {Row{1, "11111"}, Row{2, "00011"}, Row{0, "11011"}, Row{1, "11111"}}) {
        ChooseClock(row.nClock);
        EXPECT_EQ(Enabled(m_hDialog), row.pszEnabled) << "clock " << row.nClock;
        EXPECT_EQ(Checked(m_hDialog), "11111") << "clock " << row.nClock << ": choosing unchecks nothing";
    }
}

TEST_P(ConfigDialogTest, AnUnknownStoredClockSelectsNothingAndOkStoresMinusOne)
{
    for (uint32_t nStored : {3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("stored clock " + std::to_string(static_cast<int32_t>(nStored)));
        WriteSettingsValue("Clock", REG_DWORD, DwordBytes(nStored));
        WriteSettingsValue("TicTac", REG_SZ, SzBytes("0"));
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
        HWND hDialog = dialog.Window();
        EXPECT_EQ(Selection(hDialog), -1);
        EXPECT_EQ(Enabled(hDialog), "11011") << "the rule for no clock";
        EXPECT_EQ(Checked(hDialog), "11101");
        ClickButton(hDialog, IDOK);
        EXPECT_EQ(dialog.WaitForEnd(5000), IDOK);
        const RegistryValues values = ReadSettingsKey();
        ASSERT_EQ(values.count("Clock"), 1u);
        EXPECT_EQ(values.at("Clock"), std::make_pair(DWORD(REG_DWORD), DwordBytes(0xFFFFFFFF)));
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    }
}

TEST_P(ConfigDialogTest, OkStoresExactlyWhatIsShownDisabledBoxesIncluded)
{
    // Stored: Westminster, half-hours off. Shown: the alarm clock, with the hours box (checked)
    // and the half-hours box (unchecked) disabled, quarters switched off before.
    WriteSettingsValue("Clock", REG_DWORD, DwordBytes(1));
    WriteSettingsValue("Bell half-hours", REG_SZ, SzBytes("0"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selection(m_hDialog), 1);
    EXPECT_EQ(Checked(m_hDialog), "10111");
    ClickButton(m_hDialog, IDC_BELL_QUARTERS);
    ClickButton(m_hDialog, IDC_MONITOR_OFF);
    ChooseClock(2);
    EXPECT_EQ(Enabled(m_hDialog), "00011");
    EXPECT_EQ(Checked(m_hDialog), "10010");
    ClickButton(m_hDialog, IDOK);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);

    const RegistryValues expected = {
        {"Clock", {REG_DWORD, DwordBytes(2)}},
        {"Disable on monitor turn off", {REG_SZ, SzBytes("0")}},
        {"Bell hours", {REG_SZ, SzBytes("1")}},
        {"Bell half-hours", {REG_SZ, SzBytes("0")}},
        {"Bell quart-hours", {REG_SZ, SzBytes("0")}},
        {"TicTac", {REG_SZ, SzBytes("1")}},
        {"Quiet hours", {REG_SZ, SzBytes("0")}},
        {"Quiet from", {REG_DWORD, DwordBytes(1320)}},
        {"Quiet until", {REG_DWORD, DwordBytes(420)}},
        {"Volume", {REG_DWORD, DwordBytes(100)}},
        {"Monitors", {REG_DWORD, DwordBytes(0)}},
        {"Keep proportions", {REG_SZ, SzBytes("0")}},
        {"Pixel shift", {REG_SZ, SzBytes("0")}},
    };
    EXPECT_EQ(ReadSettingsKey(), expected);
}

TEST_P(ConfigDialogTest, CancelTheCloseBoxAndEscapeStoreNothing)
{
    // Odd but readable stored values, so that any rewrite would show.
    const RegistryValues stored = {
        {"Clock", {REG_DWORD, DwordBytes(1)}},
        {"Disable on monitor turn off", {REG_SZ, SzBytes("10")}},
        {"Bell hours", {REG_DWORD, DwordBytes(1)}},
        {"Bell half-hours", {REG_SZ, SzBytes("true")}},
        {"TicTac", {REG_BINARY, {'1'}}},
        {"Unrelated", {REG_SZ, SzBytes("kept")}},
    };
    enum Way { kCancelButton, kCloseBox, kEscape };
    for (Way way : {kCancelButton, kCloseBox, kEscape}) {
        SCOPED_TRACE("way " + std::to_string(way));
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        for (const auto& value : stored)
            WriteSettingsValue(value.first.c_str(), value.second.first, value.second.second);
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
        HWND hDialog = dialog.Window();
        EXPECT_EQ(Checked(hDialog), "00111") << "as the stored values read";
        ClickButton(hDialog, IDC_BELL_QUARTERS);
        ClickButton(hDialog, IDC_TICTAC);
        SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_SETCURSEL, 2, 0);
        switch (way) {
        case kCancelButton:
            ClickButton(hDialog, IDCANCEL);
            break;
        case kCloseBox: // what the caption's close box sends
            PostMessageA(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case kEscape:
            PressKey(dialog.ThreadId(), hDialog, VK_ESCAPE);
            break;
        }
        EXPECT_EQ(dialog.WaitForEnd(5000), IDCANCEL);
        EXPECT_EQ(ReadSettingsKey(), stored);
    }

    // With nothing stored, the key that opening creates stays empty.
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    DialogThread dialog;
    ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
    ClickButton(dialog.Window(), IDCANCEL);
    EXPECT_EQ(dialog.WaitForEnd(5000), IDCANCEL);
    EXPECT_TRUE(SettingsKeyExists());
    EXPECT_TRUE(ReadSettingsKey().empty());
}

TEST_P(ConfigDialogTest, TabOrderOfTheSoundBoxesWithWestminster)
{
    ASSERT_TRUE(Open());
    ChooseClock(1);
    FocusControl(m_hDialog, IDC_BELL_HALF_HOURS);
    ASSERT_EQ(FocusedControlId(m_dialog.ThreadId()), IDC_BELL_HALF_HOURS);
    std::string order = "1003";
    for (int i = 0; i < 2; ++i) {
        const int nBefore = FocusedControlId(m_dialog.ThreadId());
        PressKey(m_dialog.ThreadId(), m_hDialog, VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(m_dialog.ThreadId()) != nBefore; }));
        order += " " + std::to_string(FocusedControlId(m_dialog.ThreadId()));
    }
    EXPECT_EQ(order, GetParam() == kFrench ? "1003 1005 1004" : "1003 1004 1005");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ConfigDialogTest, testing::Values(kEnglish, kFrench),
                         [](const testing::TestParamInfo<LANGID>& info) {
                             return std::string(info.param == kFrench ? "French" : "English");
                         });

} // namespace
