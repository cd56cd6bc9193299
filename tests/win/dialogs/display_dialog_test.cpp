// The configuration dialog's display group, opened for real in every language and driven
// with keys and clicks; what it stores is read back from Wine's registry.
#include "assets/resource_ids.h"
#include "settings/settings_codec.h"
#include "settings/settings_store_win32.h"
#include "shell/win32/saver_host.h"
#include "dialog_driver.h"
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the real dialog procedure on template 2003 for each language in kDialogLanguages and checks
// its monitor list and two check boxes from both sides. Values written to the settings key before
// opening must appear in the controls, and choices made in the controls must reach the key on OK
// but not on Cancel. Shown condenses the group's state into one string, so a whole state is
// compared at once. The order matters throughout: the key is prepared first, then the dialog
// opened, driven, ended and waited for, and only then is the key read back.
INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

int MonitorsSelection(HWND hDialog)
{
    return static_cast<int>(SendMessageA(GetDlgItem(hDialog, IDC_MONITORS), CB_GETCURSEL, 0, 0));
}

// What the group shows: "selection proportions shift", e.g. "0 0 0".
std::string Shown(HWND hDialog)
{
    // CB_GETCURSEL gives -1 when nothing is selected, so an empty selection would show up as a
    // leading "-1" rather than pass for entry 0.
    return std::to_string(MonitorsSelection(hDialog)) + " " +
           std::to_string(IsDlgButtonChecked(hDialog, IDC_KEEP_PROPORTIONS)) + " " +
           std::to_string(IsDlgButtonChecked(hDialog, IDC_PIXEL_SHIFT));
}

class DisplayDialogTest : public testing::TestWithParam<LANGID> {
protected:
    // The result is ignored on purpose: the key may not exist yet, and then there is nothing to
    // delete.
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

    // The window is fetched only once the dialog has opened, and a null window counts as failure
    // too, so m_hDialog is usable whenever this returned true.
    bool Open() { return m_dialog.Open(2003, GetParam(), ConfigureDialog) && (m_hDialog = m_dialog.Window()); }

    // Used only by tests that call Open(); those that need a dialog per row or per round create a
    // local DialogThread instead.
    DialogThread m_dialog;
    HWND m_hDialog = nullptr;
};

TEST_P(DisplayDialogTest, TheControlsAndTheirTexts)
{
    ASSERT_TRUE(Open());
    const bool bFrench = GetParam() == kFrench;
    if (GetParam() == kEnglish || bFrench) {
        // Windows-1252, as these texts are: \xE9 is e acute, \xE0 a grave.
        EXPECT_NE(FindWindowExA(m_hDialog, nullptr, "Button", bFrench ? "Affichage" : "Display"), nullptr);
        EXPECT_NE(FindWindowExA(m_hDialog, nullptr, "Static", bFrench ? "Afficher l'horloge sur :" : "Show the clock on:"),
                  nullptr);
        // GetDlgItemTextA cuts off what does not fit. The longest text here, the French one for
        // the pixel shift, has 59 characters and fits with its terminator.
        char szText[64] = "";
        GetDlgItemTextA(m_hDialog, IDC_KEEP_PROPORTIONS, szText, sizeof szText);
        EXPECT_STREQ(szText, bFrench ? "Conserver les proportions de l'horloge" : "Keep the clock's proportions");
        GetDlgItemTextA(m_hDialog, IDC_PIXEL_SHIFT, szText, sizeof szText);
        // The last literal is split after \xE9 because a hex escape takes every hex digit that
        // follows: the "c" of "crans" would become part of it.
        EXPECT_STREQ(szText, bFrench ? "D\xE9placer l\xE9g\xE8rement l'horloge pour prot\xE9ger les \xE9" "crans OLED"
                                     : "Move the clock slightly to protect OLED screens");
    }
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared whole.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(m_hDialog, IDC_KEEP_PROPORTIONS), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    HWND hShift = GetDlgItem(m_hDialog, IDC_PIXEL_SHIFT);
    EXPECT_EQ(GetWindowLongA(hShift, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(GetWindowLongA(hShift, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(GetNextDlgTabItem(m_hDialog, GetDlgItem(m_hDialog, IDC_KEEP_PROPORTIONS), FALSE), hShift)
        << "the box comes right after the proportions in the tab order";

    // The entries, as the template of the language gives them ("|" between them), whole in
    // every language: for English and French, as specified.
    HWND hList = GetDlgItem(m_hDialog, IDC_MONITORS);
    // The combo box kinds share the two lowest bits: simple is 1, drop-down 2 and drop-down list
    // 3. Testing only for a non-zero result would accept all three.
    EXPECT_EQ(GetWindowLongA(hList, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // Stays empty if the template has no such control. The comparison below then fails, since
    // three joined entries contain at least two bars.
    std::wstring wanted;
    for (const TemplateControl& control : ReadDialogTemplate(nullptr, 2003, GetParam()).controls)
        if (control.nId == IDC_MONITOR_ENTRIES)
            wanted = control.text;
    if (GetParam() == kEnglish)
        EXPECT_EQ(wanted, L"the main monitor|every monitor|across all monitors");
    if (bFrench)
        EXPECT_EQ(wanted, L"l'\u00e9cran principal|chaque \u00e9cran|tous les \u00e9crans \u00e0 la fois");
    // Stops the test on a wrong count, as the loop below reads exactly the entries 0 to 2.
    ASSERT_EQ(SendMessageA(hList, CB_GETCOUNT, 0, 0), 3);
    std::wstring shown;
    for (int i = 0; i < 3; ++i) {
        // CB_GETLBTEXT takes no buffer size, so this must have room for the longest entry of any
        // language. The wide message keeps characters outside the ANSI code page intact.
        wchar_t szEntry[64] = L"";
        SendMessageW(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szEntry));
        shown += (i ? L"|" : L"") + std::wstring(szEntry);
    }
    EXPECT_EQ(shown, wanted);
    RECT carrier;
    GetClientRect(GetDlgItem(m_hDialog, IDC_MONITOR_ENTRIES), &carrier);
    EXPECT_TRUE(IsRectEmpty(&carrier)) << "the entries' carrier takes no room";
}

TEST_P(DisplayDialogTest, DefaultsAndStoredValuesAreShown)
{
    // One row: what is stored and the Shown string expected from it. With bStore false the three
    // values are not used.
    struct Case {
        const char* pszRow;
        bool bStore;
        uint32_t nMonitors;
        const char* pszKeep;
        const char* pszShift;
        const char* pszShown;
    };
    // Valid monitor values are the list's indexes 0 to 2. The last row stores 3, which shows entry
    // 0, while both boxes still follow their stored "1": one bad value does not discard the
    // others.
    const Case aCases[] = {
        {"nothing stored", false, 0, "", "", "0 0 0"},
        {"every monitor, kept", true, 1, "1", "0", "1 1 0"},
        {"across, shifted", true, 2, "0", "1", "2 0 1"},
        {"out of range, kept and shifted", true, 3, "1", "1", "0 1 1"},
    };
    for (const Case& c : aCases) {
        // Clears what the previous row wrote, so the rows do not depend on their order.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        if (c.bStore) {
            WriteSettingsValue("Monitors", REG_DWORD, DwordBytes(c.nMonitors));
            WriteSettingsValue("Keep proportions", REG_SZ, SzBytes(c.pszKeep));
            WriteSettingsValue("Pixel shift", REG_SZ, SzBytes(c.pszShift));
        }
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog)) << c.pszRow;
        EXPECT_EQ(Shown(dialog.Window()), c.pszShown) << c.pszRow;
        // Cancel and the wait end this dialog before the next row changes the key.
        ClickButton(dialog.Window(), IDCANCEL);
        EXPECT_EQ(dialog.WaitForEnd(5000), IDCANCEL);
    }
}

// Chosen with the keyboard in the closed list and a click on the box, then OK or Cancel.
TEST_P(DisplayDialogTest, DrivenControlsAreStoredOnOkAndNotOnCancel)
{
    for (bool bOk : {false, true}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        // Seeds a value that differs from both the default 0 and the choice made below, so the
        // result tells the cases apart: 1 is left after Cancel, 2 is stored after OK.
        WriteSettingsValue("Monitors", REG_DWORD, DwordBytes(1));
        DialogThread dialog;
        ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
        HWND hDialog = dialog.Window();
        FocusControl(hDialog, IDC_MONITORS);
        PressKey(dialog.ThreadId(), hDialog, VK_DOWN);
        // Polled because the key's effect may come after PressKey returns. One step down from the
        // seeded 1 gives 2.
        ASSERT_TRUE(WaitUntil([&] { return MonitorsSelection(hDialog) == 2; })) << "Down selects across";
        // Neither box has a stored value, so both start unchecked and one click checks each.
        ClickButton(hDialog, IDC_KEEP_PROPORTIONS);
        ClickButton(hDialog, IDC_PIXEL_SHIFT);
        EXPECT_EQ(Shown(hDialog), "2 1 1");
        ClickButton(hDialog, bOk ? IDOK : IDCANCEL);
        ASSERT_EQ(dialog.WaitForEnd(5000), bOk ? IDOK : IDCANCEL);
        const RegistryValues values = ReadSettingsKey();
        // Must stop the test when the value is missing, because at() below would throw.
        ASSERT_EQ(values.count("Monitors"), 1u);
        // The cast gives the pair a DWORD as its first type, like the type field of the values
        // read back.
        EXPECT_EQ(values.at("Monitors"), std::make_pair(DWORD(REG_DWORD), DwordBytes(bOk ? 2 : 1)));
        // These two were not seeded, so their absence after Cancel shows that nothing was written
        // for them.
        EXPECT_EQ(values.count("Keep proportions"), bOk ? 1u : 0u);
        EXPECT_EQ(values.count("Pixel shift"), bOk ? 1u : 0u);
        if (bOk) {
            EXPECT_EQ(values.at("Keep proportions"), std::make_pair(DWORD(REG_SZ), SzBytes("1")));
            EXPECT_EQ(values.at("Pixel shift"), std::make_pair(DWORD(REG_SZ), SzBytes("1")));
        }
    }
}

// A stored "1" shows the box checked; clicked off and confirmed, it stores "0".
TEST_P(DisplayDialogTest, PixelShiftClearedIsStoredAsZero)
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    WriteSettingsValue("Pixel shift", REG_SZ, SzBytes("1"));
    DialogThread dialog;
    ASSERT_TRUE(dialog.Open(2003, GetParam(), ConfigureDialog));
    EXPECT_EQ(IsDlgButtonChecked(dialog.Window(), IDC_PIXEL_SHIFT), BST_CHECKED);
    ClickButton(dialog.Window(), IDC_PIXEL_SHIFT);
    ClickButton(dialog.Window(), IDOK);
    ASSERT_EQ(dialog.WaitForEnd(5000), IDOK);
    const RegistryValues values = ReadSettingsKey();
    ASSERT_EQ(values.count("Pixel shift"), 1u);
    // Clearing the box overwrites the stored "1" with "0"; the value is not removed.
    EXPECT_EQ(values.at("Pixel shift"), std::make_pair(DWORD(REG_SZ), SzBytes("0")));
}

// Runs each test above once per language; GetParam() then yields that language's LANGID.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, DisplayDialogTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
