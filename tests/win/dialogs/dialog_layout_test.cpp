// The dialogs' templates in every language: the same controls as the English ones in the same
// order (French keeps its own), and every text drawn whole, each character with a glyph of the
// dialog's font and the text fitting its control in that font, as the system measures it.
#include "assets/resource_ids.h"
#include "settings/about_dialog_win32.h"
#include "settings/settings_store_win32.h"
#include "settings/settings_codec.h"
#include "shell/win32/saver_host.h"
#include "dialog_driver.h"
#include "dialog_template.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

std::string Utf8(const std::wstring& text)
{
    std::string bytes(text.size() * 3 + 1, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), static_cast<int>(bytes.size()),
                                     nullptr, nullptr));
    if (!bytes.empty())
        bytes.pop_back(); // the terminating NUL
    return bytes;
}

// What must match between two templates: everything but texts and rectangles.
std::string Shape(const TemplateControl& control)
{
    char sz[96];
    std::snprintf(sz, sizeof sz, " style=%08lx ex=%08lx id=%d", control.nStyle, control.nExStyle, control.nId);
    return Utf8(control.className) + sz;
}

// The English template's controls in the order a language lists them: French lists the
// quarters box (1005) before "Tic/Tac" (1004) and the About box's OK button first.
std::vector<TemplateControl> InLanguageOrder(std::vector<TemplateControl> controls, int nDialog, LANGID nLanguage)
{
    if (nLanguage != kFrench)
        return controls;
    auto IdIs = [](int nId) { return [nId](const TemplateControl& c) { return c.nId == nId; }; };
    if (nDialog == 2003)
        std::iter_swap(std::find_if(controls.begin(), controls.end(), IdIs(IDC_TICTAC)),
                       std::find_if(controls.begin(), controls.end(), IdIs(IDC_BELL_QUARTERS)));
    else
        std::rotate(controls.begin(), std::find_if(controls.begin(), controls.end(), IdIs(IDOK)),
                    std::find_if(controls.begin(), controls.end(), IdIs(IDOK)) + 1);
    return controls;
}

// Texts that read the same in every language.
bool KeepsItsText(const std::wstring& english)
{
    static const wchar_t* const apszKept[] = {L"OK", L"??H00", L"??H30", L"??H15 ??H45", L"Vantrel v4.33",
                                              L"" LEGAL_NOTICE, L"" MAKER_LINK, L"" SPONSOR_LINK, L"#100", L""};
    return std::find(std::begin(apszKept), std::end(apszKept), english) != std::end(apszKept);
}

// The Cancel button as Windows words it in each language, in the order of kDialogLanguages.
const wchar_t* const kCancelWords[] = {L"Cancel",   L"Annuler", L"Abbrechen", L"Cancelar", L"Annulla",
                                       L"Cancelar", L"Annuleren", L"Anuluj",  L"\u30ad\u30e3\u30f3\u30bb\u30eb",
                                       L"\u53d6\u6d88"};
static_assert(sizeof kCancelWords / sizeof kCancelWords[0] == sizeof kDialogLanguages / sizeof kDialogLanguages[0]);

class DialogTemplatesTest : public testing::TestWithParam<LANGID> {};

TEST_P(DialogTemplatesTest, HaveTheEnglishControlsInTheEnglishOrder)
{
    for (int nDialog : {2003, kAboutDialogId}) {
        SCOPED_TRACE("dialog " + std::to_string(nDialog));
        const DialogTemplate english = ReadDialogTemplate(nullptr, nDialog, kEnglish);
        const DialogTemplate shown = ReadDialogTemplate(nullptr, nDialog, GetParam());
        ASSERT_TRUE(english.bFound && shown.bFound);
        EXPECT_EQ(shown.nStyle, english.nStyle);
        EXPECT_EQ(shown.nExStyle, english.nExStyle);
        EXPECT_EQ(Utf8(shown.fontFace), Utf8(english.fontFace)) << "the system's dialog font in every language";
        EXPECT_EQ(shown.nFontPoints, english.nFontPoints);
        EXPECT_EQ(shown.nFontWeight, english.nFontWeight);
        EXPECT_EQ(shown.nFontItalic, english.nFontItalic);
        EXPECT_EQ(shown.nFontCharset, english.nFontCharset);
        if (nDialog == 2003) {
            EXPECT_EQ(Utf8(shown.caption), "Vantrel");
            const size_t nRow = std::find(std::begin(kDialogLanguages), std::end(kDialogLanguages), GetParam()) -
                                std::begin(kDialogLanguages);
            for (const TemplateControl& control : shown.controls)
                if (control.nId == IDCANCEL)
                    EXPECT_EQ(Utf8(control.text), Utf8(kCancelWords[nRow]));
        }
        const std::vector<TemplateControl> wanted = InLanguageOrder(english.controls, nDialog, GetParam());
        ASSERT_EQ(shown.controls.size(), wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(Shape(shown.controls[i]), Shape(wanted[i])) << "control " << i;
            if (KeepsItsText(wanted[i].text))
                EXPECT_EQ(Utf8(shown.controls[i].text), Utf8(wanted[i].text)) << "control " << i;
            else
                EXPECT_FALSE(shown.controls[i].text.empty()) << "control " << i << ", in English " << Utf8(wanted[i].text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DialogTemplatesTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

// ---- fitting

std::wstring WindowText(HWND hWnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size())));
    return text;
}

// One text that does not fit: what it needs and what it has, in pixels.
std::string Misfit(HWND hControl, const std::wstring& text, SIZE need, SIZE have)
{
    char sz[96];
    std::snprintf(sz, sizeof sz, "needs %ldx%ld, has %ldx%ld", need.cx, need.cy, have.cx, have.cy);
    return "control " + std::to_string(GetDlgCtrlID(hControl)) + " \"" + Utf8(text) + "\" " + sz;
}

// The characters of a text that the font cannot draw (GetGlyphIndicesW marks them), as
// "U+XXXX" each; empty when every one has a glyph.
std::string MissingGlyphs(HDC hDC, const std::wstring& text)
{
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(hDC, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    std::string missing;
    for (size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF) {
            char sz[16];
            std::snprintf(sz, sizeof sz, " U+%04X", text[i]);
            missing += sz;
        }
    return missing;
}

// What a text laid out by the system in the given width looks like (DrawTextW, word breaks).
std::vector<DWORD> LaidOut(HDC hFontDC, const std::wstring& text, int nWidth, bool bOwnBreaks)
{
    TEXTMETRICW metrics = {};
    GetTextMetricsW(hFontDC, &metrics);
    const int nHeight = 6 * metrics.tmHeight;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), nWidth, -nHeight, 1, 32, BI_RGB};
    void* pBits = nullptr;
    HDC hDC = CreateCompatibleDC(hFontDC);
    HBITMAP hBitmap = CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
    HGDIOBJ hOldFont = SelectObject(hDC, GetCurrentObject(hFontDC, OBJ_FONT));
    RECT all = {0, 0, nWidth, nHeight};
    FillRect(hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!bOwnBreaks) {
        DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &all, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        // Breaks between words only: as many words on a line as fit.
        std::wstring line;
        RECT lineRect = all;
        for (size_t nAt = 0; nAt <= text.size();) {
            const size_t nEnd = std::min(text.find(L' ', nAt), text.size());
            const std::wstring longer = (line.empty() ? L"" : line + L" ") + text.substr(nAt, nEnd - nAt);
            SIZE extent = {};
            GetTextExtentPoint32W(hDC, longer.c_str(), static_cast<int>(longer.size()), &extent);
            if (!line.empty() && extent.cx > nWidth) {
                DrawTextW(hDC, line.c_str(), static_cast<int>(line.size()), &lineRect, DT_SINGLELINE | DT_NOPREFIX);
                lineRect.top += metrics.tmHeight;
                line = text.substr(nAt, nEnd - nAt);
            } else {
                line = longer;
            }
            nAt = nEnd + 1;
        }
        DrawTextW(hDC, line.c_str(), static_cast<int>(line.size()), &lineRect, DT_SINGLELINE | DT_NOPREFIX);
    }
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(pBits), static_cast<const DWORD*>(pBits) + nWidth * nHeight);
    SelectObject(hDC, hOldFont);
    SelectObject(hDC, hOldBitmap);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
    return pixels;
}

// The texts of a dialog's controls that the dialog's font lacks a glyph for or that do not fit
// their controls, measured in that font with the system's own measuring: a button's ideal size
// (BCM_GETIDEALSIZE, for a multi-line one at its own width, whose lines must then break between
// words only; a push button's text also with a margin inside its frame), a static's text laid out with its word breaks in its width, a group box's
// caption on its frame, a drop-down list's entries in its item box.
std::vector<std::string> TextsNotShownWhole(HWND hDialog)
{
    std::vector<std::string> misfits;
    HDC hDC = GetDC(hDialog);
    HGDIOBJ hOldFont = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageW(hDialog, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(hDC, &metrics);
    for (HWND hControl = GetWindow(hDialog, GW_CHILD); hControl; hControl = GetWindow(hControl, GW_HWNDNEXT)) {
        wchar_t szClass[64] = L"";
        GetClassNameW(hControl, szClass, 64);
        const DWORD nStyle = static_cast<DWORD>(GetWindowLongW(hControl, GWL_STYLE));
        const std::wstring text = WindowText(hControl);
        RECT client;
        GetClientRect(hControl, &client);
        const SIZE have = {client.right, client.bottom};
        if (IsRectEmpty(&client) || (lstrcmpiW(szClass, L"Static") == 0 && (nStyle & SS_TYPEMASK) > SS_RIGHT))
            continue; // a carrier of texts that the dialog does not show, or a picture
        const std::string missing = MissingGlyphs(hDC, text);
        if (!missing.empty())
            misfits.push_back("control " + std::to_string(GetDlgCtrlID(hControl)) + " \"" + Utf8(text) +
                              "\": no glyph for" + missing);
        if (lstrcmpiW(szClass, L"Button") == 0 && (nStyle & BS_TYPEMASK) == BS_GROUPBOX) {
            SIZE extent = {};
            GetTextExtentPoint32W(hDC, text.c_str(), static_cast<int>(text.size()), &extent);
            // The caption sits on the frame, about a character in from either side.
            const SIZE need = {extent.cx + 2 * metrics.tmAveCharWidth, extent.cy};
            if (need.cx > have.cx)
                misfits.push_back(Misfit(hControl, text, need, have));
        } else if (lstrcmpiW(szClass, L"Button") == 0 && !text.empty()) {
            SIZE need = {(nStyle & BS_MULTILINE) ? have.cx : 0, 0};
            SendMessageW(hControl, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&need));
            if (need.cx > have.cx || need.cy > have.cy)
                misfits.push_back(Misfit(hControl, text, need, have));
            const DWORD nType = nStyle & BS_TYPEMASK;
            if ((nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON) && !(nStyle & BS_MULTILINE)) {
                // NOTE: Wine's ideal size of a push button is its text and a pixel either side,
                // so a text that runs into the button's frame still fits by it. The frame and
                // the focus rectangle inside it take 3 pixels on each side; the text shows a
                // margin when it leaves 2 more on each side.
                SIZE extent = {};
                GetTextExtentPoint32W(hDC, text.c_str(), static_cast<int>(text.size()), &extent);
                const SIZE needWithMargins = {extent.cx + 2 * (3 + 2), extent.cy};
                if (needWithMargins.cx > have.cx)
                    misfits.push_back(Misfit(hControl, text, needWithMargins, have) + " (margins included)");
            }
            if (nStyle & BS_MULTILINE) {
                // NOTE: Wine also breaks a line after "?", which cuts "??H45" in two. The width
                // of the text's lines is the control's less what the button puts around its
                // text on one line.
                SIZE oneLine = {SHRT_MAX, 0}, extent = {}; // as wide as the text on one line
                SendMessageW(hControl, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&oneLine));
                GetTextExtentPoint32W(hDC, text.c_str(), static_cast<int>(text.size()), &extent);
                const int nLineWidth = have.cx - (oneLine.cx - extent.cx);
                if (nLineWidth > 0 && LaidOut(hDC, text, nLineWidth, false) != LaidOut(hDC, text, nLineWidth, true))
                    misfits.push_back("control " + std::to_string(GetDlgCtrlID(hControl)) + " \"" + Utf8(text) +
                                      "\" breaks a line inside a word");
            }
        } else if (lstrcmpiW(szClass, L"Static") == 0 && !text.empty()) {
            RECT laid = {0, 0, have.cx, 0};
            DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &laid,
                      DT_CALCRECT | DT_WORDBREAK | ((nStyle & SS_NOPREFIX) ? DT_NOPREFIX : 0));
            const SIZE need = {laid.right, laid.bottom};
            if (need.cx > have.cx || need.cy > have.cy)
                misfits.push_back(Misfit(hControl, text, need, have));
        } else if (lstrcmpiW(szClass, L"ComboBox") == 0) {
            COMBOBOXINFO info = {};
            info.cbSize = sizeof info;
            GetComboBoxInfo(hControl, &info);
            const SIZE box = {info.rcItem.right - info.rcItem.left, info.rcItem.bottom - info.rcItem.top};
            const int nCount = static_cast<int>(SendMessageW(hControl, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < nCount; ++i) {
                std::wstring entry(static_cast<size_t>(SendMessageW(hControl, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
                entry.resize(static_cast<size_t>(SendMessageW(hControl, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
                const std::string missingInEntry = MissingGlyphs(hDC, entry);
                if (!missingInEntry.empty())
                    misfits.push_back("entry \"" + Utf8(entry) + "\": no glyph for" + missingInEntry);
                SIZE need = {};
                GetTextExtentPoint32W(hDC, entry.c_str(), static_cast<int>(entry.size()), &need);
                if (need.cx > box.cx || need.cy > box.cy)
                    misfits.push_back(Misfit(hControl, entry, need, box));
            }
        }
    }
    SelectObject(hDC, hOldFont);
    ReleaseDC(hDialog, hDC);
    return misfits;
}

// Each row runs in a process whose user interface is in the row's language (tests/win/tests.cmake
// starts one per language), where the system picks the dialog font's glyphs as it does for
// such a user; the other rows are skipped there.
class DialogLayoutTest : public testing::TestWithParam<LANGID> {
protected:
    void SetUp() override
    {
        if (GetUserDefaultUILanguage() != GetParam())
            GTEST_SKIP() << "the user interface is in language " << GetUserDefaultUILanguage();
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
};

TEST_P(DialogLayoutTest, EveryTextIsDrawnWholeInItsControl)
{
    struct Dialog {
        int nId;
        DLGPROC pfnProc;
    };
    for (const Dialog& dialog : {Dialog{2003, ConfigureDialog}, Dialog{kAboutDialogId, AboutDialogProc}}) {
        DialogThread thread;
        ASSERT_TRUE(thread.Open(dialog.nId, GetParam(), dialog.pfnProc)) << "dialog " << dialog.nId;
        // What is measured is the template's text, whole: the controls come in template order.
        HWND hControl = GetWindow(thread.Window(), GW_CHILD);
        for (const TemplateControl& control : ReadDialogTemplate(nullptr, dialog.nId, GetParam()).controls) {
            ASSERT_TRUE(hControl);
            if (!control.text.empty() && control.text[0] != L'#')
                EXPECT_EQ(Utf8(WindowText(hControl)), Utf8(control.text)) << "dialog " << dialog.nId;
            hControl = GetWindow(hControl, GW_HWNDNEXT);
        }
        for (const std::string& misfit : TextsNotShownWhole(thread.Window()))
            ADD_FAILURE() << "dialog " << dialog.nId << ": " << misfit;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DialogLayoutTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
