// The About box, opened for real: its place, its picture read back from the screen, its GDI
// use over many paints, its links (handed to a recording "browser") and the ways to close it.
// The transparent blit is also checked on its own with a small bitmap of near-key colours.
#include "assets/resource_ids.h"
#include "settings/about_dialog_win32.h"
#include "settings/settings_store_win32.h"
#include "settings/settings_codec.h"
#include "shell/win32/saver_host.h"
#include "dialog_driver.h"

#include <gtest/gtest.h>

#include <intrin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK ConfigureDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(hDialog, nMessage, wParam, lParam);
}

// The About box's procedure with one addition: kRepaintMessage repaints it wParam times on its
// own thread, the whole box and its controls, each paint done before the next, as covering
// and uncovering it would.
constexpr UINT kRepaintMessage = WM_APP + 1;
std::atomic<int> s_nPaints{0};
INT_PTR CALLBACK RepaintableAboutDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == kRepaintMessage) {
        for (WPARAM i = 0; i < wParam; ++i)
            RedrawWindow(hDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    if (nMessage == WM_PAINT)
        ++s_nPaints;
    return AboutDialogProc(hDialog, nMessage, wParam, lParam);
}

// Repaints the box n times and returns when it is done.
void Repaint(HWND hAbout, int nTimes = 1) { SendMessageA(hAbout, kRepaintMessage, nTimes, 0); }

// ---- pixels

struct Image {
    int nWidth = 0, nHeight = 0;
    std::vector<COLORREF> pixels; // top row first
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * nWidth + x]; }
};

// The 32-bit pixels of a bitmap, top row first; the bitmap must not be selected into a context.
Image BitmapPixels(HBITMAP hBitmap)
{
    BITMAP info = {};
    GetObjectA(hBitmap, sizeof info, &info);
    Image image;
    image.nWidth = info.bmWidth;
    image.nHeight = info.bmHeight;
    BITMAPINFO request = {};
    request.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB};
    std::vector<uint32_t> bgrx(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC hScreen = GetDC(nullptr);
    GetDIBits(hScreen, hBitmap, 0, info.bmHeight, bgrx.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hScreen);
    for (uint32_t n : bgrx)
        image.pixels.push_back(RGB(n >> 16 & 0xFF, n >> 8 & 0xFF, n & 0xFF));
    return image;
}

// What a window's client area shows on the screen.
Image CaptureClient(HWND hWnd)
{
    RECT client;
    GetClientRect(hWnd, &client);
    HDC hWindow = GetDC(hWnd);
    HDC hMemory = CreateCompatibleDC(hWindow);
    HBITMAP hCopy = CreateCompatibleBitmap(hWindow, client.right, client.bottom);
    HGDIOBJ hOld = SelectObject(hMemory, hCopy);
    BitBlt(hMemory, 0, 0, client.right, client.bottom, hWindow, 0, 0, SRCCOPY);
    SelectObject(hMemory, hOld);
    DeleteDC(hMemory);
    ReleaseDC(hWnd, hWindow);
    Image image = BitmapPixels(hCopy);
    DeleteObject(hCopy);
    return image;
}

std::string Hex(COLORREF colour)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return sz;
}

// The rectangles of a dialog's controls, in its client coordinates.
std::vector<RECT> ControlRects(HWND hDialog)
{
    std::vector<RECT> rects;
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(hChild, &rect);
        MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rect), 2);
        rects.push_back(rect);
    }
    return rects;
}

// ---- counting GDI objects

// NOTE: GetGuiResources is a stub under Wine (0, ERROR_CALL_NOT_IMPLEMENTED). The process's GDI
// handle table, which the PEB points to (GdiSharedHandleTable, at 0xF8 in a 64-bit PEB), holds
// one 24-byte entry per handle index, with a non-null object address and the object's type for
// every live object. CountingTheTableFollowsCreationAndDeletion checks that it does here.
struct GdiCount {
    int nObjects = 0; // live GDI objects of every kind, device contexts included
    int nDCs = 0;     // device contexts alone
};

struct GdiTableEntry {
    uint64_t nObjectAddress; // zero when the index is free
    uint16_t nProcessId;
    uint16_t nCount;
    uint16_t nUpper;         // the handle's upper word
    uint16_t nType;          // the object's type; its low byte is the kind
    uint64_t nUserAddress;
};
static_assert(sizeof(GdiTableEntry) == 24, "one entry of the 64-bit GDI handle table");

const GdiTableEntry* GdiTable()
{
    const auto* pPeb = reinterpret_cast<const uint8_t*>(__readgsqword(0x60));
    return *reinterpret_cast<const GdiTableEntry* const*>(pPeb + 0xF8);
}

int TypeOf(HGDIOBJ hObject) { return GdiTable()[reinterpret_cast<uintptr_t>(hObject) & 0xFFFF].nType & 0xFF; }

GdiCount CountGdiObjects()
{
    HDC hProbe = CreateCompatibleDC(nullptr);
    const int nDCType = TypeOf(hProbe);
    DeleteDC(hProbe);
    GdiCount count;
    const GdiTableEntry* pTable = GdiTable();
    for (int i = 0; i < 0x10000; ++i) {
        if (pTable[i].nObjectAddress == 0 || (pTable[i].nType & 0xFF) == 0)
            continue;
        ++count.nObjects;
        if ((pTable[i].nType & 0xFF) == nDCType)
            ++count.nDCs;
    }
    return count;
}

// ---- the link recorder: the https handler for the duration of a test

// Points the prefix's https handler at url_recorder.exe (built beside this test) and puts the
// old command back when it goes.
class RecordingBrowser {
public:
    RecordingBrowser()
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        char szFile[MAX_PATH];
        GetTempFileNameA(szTemp, "url", 0, szFile);
        m_file = szFile;
        char szSelf[MAX_PATH];
        GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
        std::string recorder = szSelf;
        recorder = recorder.substr(0, recorder.find_last_of('\\') + 1) + "url_recorder.exe";
        m_bHaveRecorder = GetFileAttributesA(recorder.c_str()) != INVALID_FILE_ATTRIBUTES;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCommandKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
        char szOld[1024] = "";
        DWORD nSize = sizeof szOld;
        m_bHadOld = RegQueryValueExA(m_hKey, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(szOld), &nSize) ==
                    ERROR_SUCCESS;
        m_old = szOld;
        const std::string command = "\"" + recorder + "\" \"" + m_file + "\" \"%1\"";
        RegSetValueExA(m_hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
    }
    ~RecordingBrowser()
    {
        if (m_bHadOld)
            RegSetValueExA(m_hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_old.c_str()),
                           static_cast<DWORD>(m_old.size() + 1));
        else
            RegDeleteValueA(m_hKey, nullptr);
        RegCloseKey(m_hKey);
        DeleteFileA(m_file.c_str());
    }
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    bool HaveRecorder() const { return m_bHaveRecorder; }
    // The addresses opened so far, one a line.
    std::string Opened() const
    {
        std::ifstream in(m_file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static constexpr const char* kCommandKey = "Software\\Classes\\https\\shell\\open\\command";
    HKEY m_hKey = nullptr;         // the https handler's command key
    bool m_bHadOld = false;        // whether it had a command before
    std::string m_old;             // that command
    std::string m_file;            // where the recorder writes
    bool m_bHaveRecorder = false;  // url_recorder.exe was found
};

// ---- the tests

TEST(DrawTransparentBitmap, KeyPixelsLeaveTheTargetAndAllOthersAreDrawn)
{
    // A 4-bit bitmap like the About picture: the key, the key one step off in each channel,
    // white and black, and two plain colours.
    const RGBQUAD aPalette[16] = {
        {128, 128, 0, 0}, {128, 128, 1, 0}, {128, 127, 0, 0}, {128, 129, 0, 0}, {127, 128, 0, 0},
        {129, 128, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0},   {0, 0, 255, 0},   {40, 200, 10, 0},
    }; // blue, green, red
    const int kWidth = 10, kHeight = 3;
    const uint8_t aIndexes[kHeight][kWidth] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {9, 0, 8, 0, 7, 0, 6, 0, 5, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    };
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD palette[16];
    } info = {{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 4, BI_RGB, 0, 0, 0, 16, 0}, {}};
    std::copy(std::begin(aPalette), std::end(aPalette), info.palette);
    std::vector<uint8_t> bits(8 * kHeight); // rows of 10 nibbles, padded to 4 bytes
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bits[8 * y + x / 2] |= aIndexes[y][x] << (x % 2 ? 0 : 4);
    HDC hScreen = GetDC(nullptr);
    HBITMAP hPicture = CreateDIBitmap(hScreen, &info.header, CBM_INIT, bits.data(),
                                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_TRUE(hPicture);

    // The target: a screen-compatible memory context filled with a background colour, with its
    // own colours and selection, which the blit must leave as they were.
    const int kTargetWidth = 14, kTargetHeight = 9, kY = 4;
    const COLORREF background = RGB(200, 30, 90);
    HDC hTarget = CreateCompatibleDC(hScreen);
    HBITMAP hTargetBitmap = CreateCompatibleBitmap(hScreen, kTargetWidth, kTargetHeight);
    HGDIOBJ hOld = SelectObject(hTarget, hTargetBitmap);
    HBRUSH hBrush = CreateSolidBrush(background);
    RECT all = {0, 0, kTargetWidth, kTargetHeight};
    FillRect(hTarget, &all, hBrush);
    DeleteObject(hBrush);
    SetBkColor(hTarget, RGB(1, 2, 3));
    SetTextColor(hTarget, RGB(4, 5, 6));

    DrawTransparentBitmap(hTarget, hPicture, kY);

    EXPECT_EQ(GetBkColor(hTarget), RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(hTarget), RGB(4, 5, 6));
    EXPECT_EQ(GetCurrentObject(hTarget, OBJ_BITMAP), hTargetBitmap);
    SelectObject(hTarget, hOld);
    DeleteDC(hTarget);
    const Image result = BitmapPixels(hTargetBitmap);
    DeleteObject(hTargetBitmap);
    ReleaseDC(nullptr, hScreen);
    DeleteObject(hPicture);

    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            COLORREF expected = background;
            if (x < kWidth && y >= kY && y < kY + kHeight && aIndexes[y - kY][x] != 0) {
                const RGBQUAD& entry = aPalette[aIndexes[y - kY][x]];
                expected = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
            }
            EXPECT_EQ(Hex(result.At(x, y)), Hex(expected)) << "at " << x << "," << y;
        }
    }
}

TEST(AboutDialog, OpensOwnedByTheConfigurationDialogAtItsClientOrigin)
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    DialogThread config;
    ASSERT_TRUE(config.Open(2003, kEnglish, ConfigureDialog));
    for (int nRound = 0; nRound < 2; ++nRound) {
        PostClick(config.Window(), IDC_ABOUT);
        HWND hAbout = WaitForDialog(config.ThreadId(), "About Vantrel", 5000);
        ASSERT_TRUE(hAbout);
        EXPECT_EQ(GetWindow(hAbout, GW_OWNER), config.Window());
        EXPECT_FALSE(IsWindowEnabled(config.Window())) << "the About box is modal";
        // The template's position (0, 0) places the box's client area, as dialog templates do.
        POINT configOrigin = {0, 0}, aboutOrigin = {0, 0};
        ClientToScreen(config.Window(), &configOrigin);
        ClientToScreen(hAbout, &aboutOrigin);
        EXPECT_EQ(aboutOrigin.x, configOrigin.x);
        EXPECT_EQ(aboutOrigin.y, configOrigin.y);
        // OK the first time, Escape the second; either way the configuration dialog stays open.
        if (nRound == 0)
            ClickButton(hAbout, IDOK);
        else
            PressKey(config.ThreadId(), hAbout, VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hAbout); }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(config.Window()) != FALSE; }));
        EXPECT_EQ(config.WaitForEnd(0), kStillOpen);
    }
    ClickButton(config.Window(), IDCANCEL);
    EXPECT_EQ(config.WaitForEnd(5000), IDCANCEL);
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

TEST(AboutDialog, PictureSitsOnTheBottomLeftWithItsKeyColourTransparent)
{
    DialogThread about;
    ASSERT_TRUE(about.Open(kAboutDialogId, kEnglish, RepaintableAboutDialog));
    Repaint(about.Window());
    HBITMAP hPicture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAboutBitmapId));
    ASSERT_TRUE(hPicture);
    const Image picture = BitmapPixels(hPicture);
    DeleteObject(hPicture);
    ASSERT_EQ(picture.nWidth, 79);
    ASSERT_EQ(picture.nHeight, 94);
    const Image client = CaptureClient(about.Window());
    ASSERT_GE(client.nHeight, picture.nHeight);

    // The dialog's background, from a corner where nothing is drawn.
    const COLORREF background = client.At(client.nWidth - 1, client.nHeight - 1);
    EXPECT_NE(background, kAboutKeyColour);
    const int nTop = client.nHeight - picture.nHeight;
    // The icon control lies over the picture and paints itself after it: its pixels are its own.
    const std::vector<RECT> controls = ControlRects(about.Window());
    int nKeyPixels = 0, nWrong = 0, nChecked = 0;
    std::string firstWrong;
    for (int y = 0; y < picture.nHeight; ++y) {
        for (int x = 0; x < picture.nWidth; ++x) {
            const POINT at = {x, nTop + y};
            if (std::any_of(controls.begin(), controls.end(), [&](const RECT& r) { return PtInRect(&r, at); }))
                continue;
            ++nChecked;
            const bool bKey = picture.At(x, y) == kAboutKeyColour;
            nKeyPixels += bKey;
            const COLORREF expected = bKey ? background : picture.At(x, y);
            if (client.At(x, nTop + y) != expected && nWrong++ == 0)
                firstWrong = std::to_string(x) + "," + std::to_string(y) + ": " + Hex(client.At(x, nTop + y)) +
                             " instead of " + Hex(expected);
        }
    }
    EXPECT_EQ(nWrong, 0) << "first at picture " << firstWrong;
    EXPECT_GT(nChecked, picture.nWidth * picture.nHeight / 2) << "most of the picture is not under a control";
    EXPECT_GT(nKeyPixels, picture.nWidth * picture.nHeight / 10) << "the picture has a keyed background";
    // Just above the picture, its left column shows the background: the picture ends there.
    EXPECT_EQ(Hex(client.At(0, nTop - 1)), Hex(background));
}

TEST(AboutDialog, ManyRepaintsHoldNoMoreGdiObjectsThanOne)
{
    s_nPaints = 0;
    DialogThread about;
    ASSERT_TRUE(about.Open(kAboutDialogId, kEnglish, RepaintableAboutDialog));
    Repaint(about.Window());
    const GdiCount afterOne = CountGdiObjects();
    const Image first = CaptureClient(about.Window());
    const int nPaintsBefore = s_nPaints;
    Repaint(about.Window(), 1000);
    EXPECT_EQ(s_nPaints - nPaintsBefore, 1000);
    const GdiCount afterMany = CountGdiObjects();
    // Tolerance: the process's GDI table is shared with what Wine creates by itself; with the
    // suite's other tests run before in the same process, one more object showed up once among
    // the 1000 paints. Anything a paint keeps would show 1000 times over.
    EXPECT_LE(afterMany.nObjects, afterOne.nObjects + 5);
    EXPECT_LE(afterMany.nDCs, afterOne.nDCs + 5);
    const Image last = CaptureClient(about.Window());
    EXPECT_TRUE(last.pixels == first.pixels) << "every paint draws the same picture";
    std::printf("GDI objects after one paint %d (device contexts %d), after 1000 more %d (%d)\n", afterOne.nObjects,
                afterOne.nDCs, afterMany.nObjects, afterMany.nDCs);
}

TEST(AboutDialog, CountingTheTableFollowsCreationAndDeletion)
{
    const GdiCount before = CountGdiObjects();
    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    const GdiCount during = CountGdiObjects();
    DeleteObject(hBitmap);
    DeleteDC(hDC);
    const GdiCount after = CountGdiObjects();
    EXPECT_EQ(during.nObjects, before.nObjects + 2);
    EXPECT_EQ(during.nDCs, before.nDCs + 1);
    EXPECT_EQ(after.nObjects, before.nObjects);
    EXPECT_EQ(after.nDCs, before.nDCs);
}

TEST(AboutDialog, LinksOpenTheirAddressesAndLeaveTheBoxOpen)
{
    RecordingBrowser browser;
    ASSERT_TRUE(browser.HaveRecorder());
    DialogThread about;
    ASSERT_TRUE(about.Open(kAboutDialogId, kEnglish, AboutDialogProc));
    struct Link {
        int nId;
        const char* pszAddress;
    };
    std::string expected;
    for (const Link& link : {Link{IDC_MAKER_LINK, MAKER_LINK}, Link{IDC_SPONSOR_LINK, SPONSOR_LINK}}) {
        char szCaption[256] = "";
        GetDlgItemTextA(about.Window(), link.nId, szCaption, sizeof szCaption);
        EXPECT_STREQ(szCaption, link.pszAddress) << "the button shows its address";
        EXPECT_EQ(std::string(link.pszAddress).rfind("https://", 0), 0u);
        ClickButton(about.Window(), link.nId);
        expected += std::string(link.pszAddress) + "\n";
        EXPECT_TRUE(WaitUntil([&] { return browser.Opened() == expected; }, 15000)) << browser.Opened();
        EXPECT_EQ(about.WaitForEnd(300), kStillOpen);
        EXPECT_TRUE(IsWindowVisible(about.Window()));
    }
    ClickButton(about.Window(), IDOK);
    EXPECT_EQ(about.WaitForEnd(5000), IDOK);
}

class AboutDialogTest : public testing::TestWithParam<LANGID> {};

TEST_P(AboutDialogTest, OkTheCloseBoxAndEscapeEndIt)
{
    enum Way { kOkButton, kCloseBox, kEscape };
    struct Row {
        Way way;
        INT_PTR nResult;
    };
    for (const Row& row : {Row{kOkButton, IDOK}, Row{kCloseBox, IDCANCEL}, Row{kEscape, IDCANCEL}}) {
        DialogThread about;
        ASSERT_TRUE(about.Open(kAboutDialogId, GetParam(), AboutDialogProc));
        switch (row.way) {
        case kOkButton:
            ClickButton(about.Window(), IDOK);
            break;
        case kCloseBox: // what the caption's close box sends
            PostMessageA(about.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case kEscape:
            PressKey(about.ThreadId(), about.Window(), VK_ESCAPE);
            break;
        }
        EXPECT_EQ(about.WaitForEnd(5000), row.nResult) << "way " << row.way;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, AboutDialogTest, testing::ValuesIn(kDialogLanguages), LanguageTestName());

} // namespace
