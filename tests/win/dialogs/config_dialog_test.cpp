// The configuration dialog, opened for real in every language and driven with keys and
// clicks; what it stores is read back from Wine's registry.
#include "assets/resource_ids.h"
#include "settings/settings_codec.h"
#include "settings/settings_store_win32.h"
#include "shell/win32/saver_host.h"
#include "dialog_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Forwards each message unchanged, so the tests run the saver's own dialog procedure through a
// function with the signature DialogThread::Open takes.
INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

// The five sound and monitor boxes, in the order the expectations below list them.
const int kBoxes[] = {IDC_BELL_HOURS, IDC_BELL_HALF_HOURS, IDC_BELL_QUARTERS, IDC_TICTAC, IDC_MONITOR_OFF};

// Builds one character per box in the order of kBoxes, so a single comparison covers all five and
// a failure shows which box differs. With "11011" the third box, the quarters, is the odd one out.
// Enabled and checked are separate states: a box can be disabled and still checked.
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

// CB_GETCURSEL answers CB_ERR, which is -1, when no entry is selected; the test of an unknown
// stored clock relies on that.
int Selection(HWND hDialog)
{
    return static_cast<int>(SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_GETCURSEL, 0, 0));
}

// A message box of the thread other than the dialog: a dialog window with a message box's text.
HWND WaitForMessageBox(DWORD nThreadId, HWND hDialog, DWORD nMilliseconds)
{
    // The enumeration callback gets a single LPARAM and its lambda may capture nothing, so the
    // window to skip and the window found travel together in this struct.
    struct Search {
        HWND hDialog, hFound;
    } search = {hDialog, nullptr};
    WaitUntil(
        [&] {
            EnumThreadWindows(
                nThreadId,
                [](HWND hWnd, LPARAM lParam) {
                    auto* pSearch = reinterpret_cast<Search*>(lParam);
                    char szClass[16] = "";
                    GetClassNameA(hWnd, szClass, sizeof szClass);
                    // The configuration dialog has the same window class "#32770" as a message
                    // box, so it is excluded by its handle. The control with id 0xFFFF is the
                    // message box's text, which tells the box from another plain dialog.
                    if (hWnd != pSearch->hDialog && lstrcmpA(szClass, "#32770") == 0 && IsWindowVisible(hWnd) &&
                        GetDlgItem(hWnd, 0xFFFF)) {
                        pSearch->hFound = hWnd;
                        // FALSE ends the enumeration, so the first match is the one kept.
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.hFound != nullptr;
        },
        nMilliseconds);
    // Still null when the time ran out without a box.
    return search.hFound;
}

// From now on the settings key cannot be made: its parent is volatile, and the system refuses a
// lasting key under a volatile one.
void MakeTheSettingsKeyUnwritable()
{
    // RegDeleteKeyA refuses a key that has subkeys, so the settings key goes before its parent.
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori");
    HKEY hParent = nullptr;
    // The parent has to be gone by now: RegCreateKeyExA opens an existing key as it is and ignores
    // REG_OPTION_VOLATILE for it.
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Talmori", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &hParent, nullptr);
    // Closing the handle leaves the volatile key in place, which is what blocks the later save.
    RegCloseKey(hParent);
}

// Runs each test once per language, GetParam() being the language of the template to open. A test
// starts without a settings key, so whatever it does not write itself reads as a default.
class ConfigDialogTest : public testing::TestWithParam<LANGID> {
protected:
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override
    {
        // Child before parent again, since a key with subkeys is not deleted.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori"); // volatile after a test of a failed save
    }

    // Sets m_hDialog as part of the condition, so it stays null when the dialog did not appear.
    // Tests must assert the result before they use the handle.
    bool Open() { return m_dialog.Open(2003, GetParam(), ConfigureDialog) && (m_hDialog = m_dialog.Window()); }

    // Picks a clock with the keyboard, as a user does in the closed list: Home, then Down.
    void ChooseClock(int nClock)
    {
        // PressKey posts to whichever window has the focus, so the list must have it before the
        // first key.
        FocusControl(m_hDialog, IDC_CLOCK);
        PressKey(m_dialog.ThreadId(), m_hDialog, VK_HOME);
        // A posted key is handled later on the dialog's thread, so each step waits for its effect
        // before the next key goes out. For clock 2 the selection goes 0, 1, 2. A failed assertion
        // leaves this helper only, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return Selection(m_hDialog) == 0; })) << "Home selects the first clock";
        for (int i = 1; i <= nClock; ++i) {
            PressKey(m_dialog.ThreadId(), m_hDialog, VK_DOWN);
            ASSERT_TRUE(WaitUntil([&] { return Selection(m_hDialog) == i; })) << "Down selects clock " << i;
        }
    }

    // Destroyed after TearDown has run, so a dialog that a failed test left open is cancelled only
    // then.
    DialogThread m_dialog;
    HWND m_hDialog = nullptr;
};

TEST_P(ConfigDialogTest, WithoutStoredSettingsShowsTheDefaults)
{
    ASSERT_TRUE(Open());
    HWND hList = GetDlgItem(m_hDialog, IDC_CLOCK);
    // Asserted rather than expected, because the loop below reads exactly three entries.
    ASSERT_EQ(SendMessageA(hList, CB_GETCOUNT, 0, 0), 3);
    const wchar_t* apszEntries[] = {L"Vantrel", L"Westminster", L"Mickey Mouse"};
    for (int i = 0; i < 3; ++i) {
        wchar_t szEntry[64] = L"";
        // Read as wide text, so the comparison does not depend on the process's code page.
        SendMessageW(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szEntry));
        EXPECT_STREQ(szEntry, apszEntries[i]);
    }
    EXPECT_EQ(Selection(m_hDialog), 0);
    // Together with the next line this shows that the quarters box starts checked although clock 0
    // disables it.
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
    // The order matters: Westminster, which enables all five, comes first and again last, so the
    // boxes that the clocks between disabled must also be enabled again.
    for (const Row& row : {Row{1, "11111"}, Row{2, "00011"}, Row{0, "11011"}, Row{1, "11111"}}) {
        ChooseClock(row.nClock);
        EXPECT_EQ(Enabled(m_hDialog), row.pszEnabled) << "clock " << row.nClock;
        EXPECT_EQ(Checked(m_hDialog), "11111") << "clock " << row.nClock << ": choosing unchecks nothing";
    }
}

TEST_P(ConfigDialogTest, AnUnknownStoredClockSelectsNothingAndOkStoresMinusOne)
{
    // The list has entries 0 to 2, so 3 is the first index past its end, and 0xFFFFFFFF is -1 read
    // as a signed number.
    for (uint32_t nStored : {3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("stored clock " + std::to_string(static_cast<int32_t>(nStored)));
        WriteSettingsValue("Clock", REG_DWORD, DwordBytes(nStored));
        WriteSettingsValue("TicTac", REG_SZ, SzBytes("0"));
        // A DialogThread keeps one thread handle and one result, so each pass has its own instead
        // of the fixture's m_dialog.
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
        HWND hDialog = dialog.Window();
        EXPECT_EQ(Selection(hDialog), -1);
        EXPECT_EQ(Enabled(hDialog), "11011") << "the rule for no clock";
        // Only the fourth box is unchecked, from the "TicTac" value written above; the others have
        // no stored value and show their default.
        EXPECT_EQ(Checked(hDialog), "11101");
        ClickButton(hDialog, IDOK);
        EXPECT_EQ(dialog.WaitForEnd(5000), IDOK);
        const RegistryValues values = ReadSettingsKey();
        ASSERT_EQ(values.count("Clock"), 1u);
        // A stored 3 is therefore not kept: OK writes the list's selection, -1, over it.
        EXPECT_EQ(values.at("Clock"), std::make_pair(DWORD(REG_DWORD), DwordBytes(0xFFFFFFFF)));
        // OK has written further values besides the two set above; without this the second pass
        // would start from them.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    }
}

TEST_P(ConfigDialogTest, OkStoresExactlyWhatIsShownDisabledBoxesIncluded)
{
    // Stored: Westminster, half-hours off. Shown: the alarm clock, with the hours box (checked)
    // and the half-hours box (unchecked) disabled, quarters switched off before.
    WriteSettingsValue("Clock", REG_DWORD, DwordBytes(1));
    // The only box with a stored value, hence "10111" below: the other four show their default,
    // checked.
    WriteSettingsValue("Bell half-hours", REG_SZ, SzBytes("0"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selection(m_hDialog), 1);
    EXPECT_EQ(Checked(m_hDialog), "10111");
    // Clicked while Westminster still enables the box; clock 2 will disable it. The checks go from
    // "10111" to "10011" here and to "10010" with the monitor box.
    ClickButton(m_hDialog, IDC_BELL_QUARTERS);
    ClickButton(m_hDialog, IDC_MONITOR_OFF);
    ChooseClock(2);
    EXPECT_EQ(Enabled(m_hDialog), "00011");
    EXPECT_EQ(Checked(m_hDialog), "10010");
    ClickButton(m_hDialog, IDOK);
    // The registry may be read only after the dialog has ended, when the save is over.
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);

    // Maps compare whole, so a missing value, an extra one or a wrong type fails as well. The
    // values from "Quiet hours" on belong to settings this test never touches: OK writes them too,
    // not just what changed.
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
        {"Night dim", {REG_SZ, SzBytes("0")}},
        {"Night brightness", {REG_DWORD, DwordBytes(30)}},
        {"Night warm", {REG_SZ, SzBytes("0")}},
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
        {"Night brightness", {REG_BINARY, {50}}},
        {"Night warm", {REG_SZ, SzBytes("10")}},
        {"Unrelated", {REG_SZ, SzBytes("kept")}},
    };
    // Only one of these applies per pass, and all three must end the dialog with IDCANCEL.
    enum Way { kCancelButton, kCloseBox, kEscape };
    for (Way way : {kCancelButton, kCloseBox, kEscape}) {
        SCOPED_TRACE("way " + std::to_string(way));
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        for (const auto& value : stored)
            WriteSettingsValue(value.first.c_str(), value.second.first, value.second.second);
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
        HWND hDialog = dialog.Window();
        // Traced box by box: hours is the number 1 where text is usual and reads as off,
        // half-hours is "true" and reads as off, quarters is not stored and takes its default,
        // ticks is a binary '1' and reads as on, monitor is "10" and reads as on.
        EXPECT_EQ(Checked(hDialog), "00111") << "as the stored values read";
        ClickButton(hDialog, IDC_BELL_QUARTERS);
        ClickButton(hDialog, IDC_TICTAC);
        // CB_SETCURSEL changes the selection without sending the dialog a CBN_SELCHANGE.
        SendMessageA(GetDlgItem(hDialog, IDC_CLOCK), CB_SETCURSEL, 2, 0);
        // The night controls changed too: the dimming on, the warm colours off, another brightness.
        EXPECT_EQ(SendMessageA(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS), TBM_GETPOS, 0, 0), 50);
        ClickButton(hDialog, IDC_NIGHT_DIM);
        ClickButton(hDialog, IDC_NIGHT_WARM);
        // Proves that the clicks took effect; otherwise an unchanged registry would say nothing
        // about cancelling.
        EXPECT_EQ(IsDlgButtonChecked(hDialog, IDC_NIGHT_DIM), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(hDialog, IDC_NIGHT_WARM), BST_UNCHECKED);
        SendMessageA(GetDlgItem(hDialog, IDC_NIGHT_BRIGHTNESS), TBM_SETPOS, TRUE, 80);
        switch (way) {
        case kCancelButton:
            ClickButton(hDialog, IDCANCEL);
            break;
        case kCloseBox: // what the caption's close box sends
            // The default handling turns SC_CLOSE into WM_CLOSE, which a dialog treats as
            // IDCANCEL.
            PostMessageA(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case kEscape:
            // The dialog manager's message loop turns Escape into the IDCANCEL command, so the key
            // has to be posted for that loop to see it.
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
    // Checked separately because ReadSettingsKey gives an empty map for a missing key as well as
    // for an empty one.
    EXPECT_TRUE(SettingsKeyExists());
    EXPECT_TRUE(ReadSettingsKey().empty());
}

// The failed-save message as each language words it.
const wchar_t* SaveFailedText(LANGID nLanguage)
{
    // Needs an entry for each language in kDialogLanguages. The escapes keep the texts independent
    // of the source file's encoding.
    static const std::map<LANGID, const wchar_t*> kTexts = {
        {kEnglish, L"Vantrel could not save your settings."},
        {kFrench, L"Vantrel n'a pas pu enregistrer vos r\u00e9glages."},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), L"Vantrel konnte Ihre Einstellungen nicht speichern."},
        {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), L"Vantrel no ha podido guardar la configuraci\u00f3n."},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), L"Vantrel non \u00e8 riuscito a salvare le impostazioni."},
        {MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN),
         L"O Vantrel n\u00e3o conseguiu salvar suas configura\u00e7\u00f5es."},
        {MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), L"Vantrel kon uw instellingen niet opslaan."},
        {MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT), L"Nie uda\u0142o si\u0119 zapisa\u0107 ustawie\u0144 programu Vantrel."},
        {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT),
         L"Vantrel \u306e\u8a2d\u5b9a\u3092\u4fdd\u5b58\u3067\u304d\u307e\u305b\u3093\u3067\u3057\u305f\u3002"},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"Vantrel \u65e0\u6cd5\u4fdd\u5b58\u4f60\u7684\u8bbe\u7f6e\u3002"},
    };
    const auto found = kTexts.find(nLanguage);
    // An unlisted language gives an empty text, which fails the comparison with the message
    // actually shown.
    return found == kTexts.end() ? L"" : found->second;
}

TEST_P(ConfigDialogTest, OkThatCannotStoreTellsTheUserAndKeepsEveryChoice)
{
    ASSERT_TRUE(Open());
    ChooseClock(1);
    ClickButton(m_hDialog, IDC_TICTAC);
    ASSERT_EQ(Checked(m_hDialog), "11101");
    // Has to follow Open, because opening the dialog creates the settings key.
    MakeTheSettingsKeyUnwritable();
    // Posted, because the click opens a modal box: a sent click would return only once that box is
    // closed, and this thread is the one that must close it.
    PostClick(m_hDialog, IDOK);
    HWND hBox = WaitForMessageBox(m_dialog.ThreadId(), m_hDialog, 5000);
    ASSERT_NE(hBox, nullptr) << "nobody is told";
    wchar_t szCaption[64] = L"", szText[128] = L"";
    GetWindowTextW(hBox, szCaption, 64);
    GetDlgItemTextW(hBox, 0xFFFF, szText, 128);
    EXPECT_STREQ(szCaption, L"Vantrel");
    EXPECT_STREQ(szText, SaveFailedText(GetParam()));
    // The dialog as owner keeps the box in front of it and disabled input away from it until the
    // user answers.
    EXPECT_EQ(GetWindow(hBox, GW_OWNER), m_hDialog);
    PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hBox); }));
    // Once the dialog's thread has handled a message after the box, an ended dialog is hidden.
    DWORD_PTR nResult = 0;
    // The time limit keeps the test from hanging if the dialog's thread no longer answers.
    SendMessageTimeoutA(m_hDialog, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &nResult);
    EXPECT_TRUE(IsWindowVisible(m_hDialog)) << "the dialog stays open";
    EXPECT_EQ(Selection(m_hDialog), 1);
    EXPECT_EQ(Checked(m_hDialog), "11101");

    // Writable again: the same OK stores every choice.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori");
    // No message box is expected this time, so the click can be sent and waited for.
    ClickButton(m_hDialog, IDOK);
    ASSERT_EQ(m_dialog.WaitForEnd(5000), IDOK);
    const RegistryValues values = ReadSettingsKey();
    ASSERT_EQ(values.count("Clock"), 1u);
    EXPECT_EQ(values.at("Clock").second, DwordBytes(1));
    ASSERT_EQ(values.count("TicTac"), 1u);
    EXPECT_EQ(values.at("TicTac").second, SzBytes("0"));
}

TEST_P(ConfigDialogTest, TabOrderOfTheSoundBoxesWithWestminster)
{
    ASSERT_TRUE(Open());
    // Westminster enables all five boxes. With clock 0 the quarters box would be disabled and Tab
    // would pass over it.
    ChooseClock(1);
    FocusControl(m_hDialog, IDC_BELL_HALF_HOURS);
    ASSERT_EQ(FocusedControlId(m_dialog.ThreadId()), IDC_BELL_HALF_HOURS);
    std::string order = "1003";
    for (int i = 0; i < 2; ++i) {
        const int nBefore = FocusedControlId(m_dialog.ThreadId());
        PressKey(m_dialog.ThreadId(), m_hDialog, VK_TAB);
        // Without this wait the loop could record the old control again, since the posted Tab may
        // not have been handled yet.
        EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(m_dialog.ThreadId()) != nBefore; }));
        order += " " + std::to_string(FocusedControlId(m_dialog.ThreadId()));
    }
    // Tab follows the order of the controls in the template, and the French one lists the quarters
    // box, 1005, before the ticks box, 1004.
    EXPECT_EQ(order, GetParam() == kFrench ? "1003 1005 1004" : "1003 1004 1005");
}

// Makes one run of every test above per language, with the language's name in the test's name.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ConfigDialogTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
