// Each clock as the display settings' preview shows it: a 152 by 112 child window inside a
// parent window, made the way the host makes the preview window and driven by the saver's own
// window procedure (buffer probe, Init, the timer's frames with their partial redraws) with
// real OpenGL. After some seconds of frames, one frame is read back between its drawing and
// its swap: what the swap then presents.
// NOTE: on this bench OpenGL in a child window reaches neither the screen nor the front buffer
// (both read black), so the back buffer before the swap is the one place to see the preview.
// With VANTREL_PREVIEW_DIR set, each preview is also written there as preview-<clock>.ppm
// (tests/bench/render-previews.sh makes docs/previews.png from them).
#include "clocks/Clock.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/frame_logic.h"
#include "shell/win32/saver_shell.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;

bool ReadTestTime(LocalTime& time)
{
    time = {10, 9, 30, 16, 11, 2026};
    return true;
}

void IgnoreSound(int, unsigned) {}

// The clock that the next preview window shows, in place of the "Clock" setting: this test
// stores nothing in the registry, which the settings and dialog tests take turns to use.
int32_t s_nClock = 0;
bool s_bCapture = false; // the next frame is read back before its swap
Frame s_shown;

// The shell's frame, as its timer runs it, with the read-back between drawing and swap.
void CaptureFrame()
{
    if (CountFrameForUpdate(g_nFramesSinceUpdate))
        g_pClock->Update();
    DrawFrame();
    glFlush();
    s_shown = ReadFrame(kPreviewWidth, kPreviewHeight);
    SwapBuffers(g_hDC);
    s_bCapture = false;
}

// The preview window's procedure: the saver's own, but for the choice of the clock on creation
// and the frame that is read back. The rest of WM_CREATE is the shell's: context, view, timer.
LRESULT CALLBACK PreviewProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_CREATE:
        g_pClock = CreateClock(s_nClock);
        if (!g_pClock || !CreateGLContext(hWnd))
            return -1;
        g_nStartupPhase = 0;
        SetTimer(hWnd, 1, 10, nullptr);
        return 0;
    case WM_TIMER:
        Sleep(0); // as the host does before each tick
        if (g_nStartupPhase == 2 && s_bCapture) {
            CaptureFrame();
            return 0;
        }
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    default:
        return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
    }
}

void WritePpm(const Frame& frame, const std::string& path)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << path;
    std::fprintf(pFile, "P6\n%d %d\n255\n", frame.nWidth, frame.nHeight);
    for (int y = frame.nHeight - 1; y >= 0; --y) // rows from the top
        std::fwrite(&frame.rgb[static_cast<size_t>(y) * frame.nWidth * 3], 1, static_cast<size_t>(frame.nWidth) * 3,
                    pFile);
    std::fclose(pFile);
}

class PreviewTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override
    {
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(IgnoreSound);
    }
    void TearDown() override
    {
        if (m_hParent)
            DestroyWindow(m_hParent); // takes the preview and with it the model and the context
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }
    HWND m_hParent = nullptr;
};

// The preview draws the whole clock, centred, on black, and keeps drawing it: after some
// seconds of frames (partial redraws included) the clock is still there whole.
TEST_P(PreviewTest, ShowsTheWholeClock)
{
    s_nClock = GetParam();
    m_hParent = CreateTestWindow(kPreviewWidth, kPreviewHeight, DefWindowProcA, "preview parent");
    ASSERT_NE(m_hParent, nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = PreviewProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "VantrelPreviewTest";
    RegisterClassA(&windowClass); // fails harmlessly when already registered
    RECT client;
    GetClientRect(m_hParent, &client);
    HWND hPreview = CreateWindowExA(0, "VantrelPreviewTest", "Preview", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                    client.bottom, m_hParent, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hPreview, nullptr);
    PumpMessages(3000);
    ASSERT_EQ(g_nStartupPhase, 2) << "the preview has started its frames";
    ASSERT_EQ(g_pClock->m_nViewWidth, kPreviewWidth);
    s_bCapture = true;
    const DWORD nStart = GetTickCount();
    while (s_bCapture && GetTickCount() - nStart < 5000)
        PumpMessages(5);
    ASSERT_FALSE(s_bCapture) << "a frame was read back";
    const Frame shown = s_shown;
    if (const char* pszDirectory = std::getenv("VANTREL_PREVIEW_DIR"))
        WritePpm(shown, std::string(pszDirectory) + "\\preview-" + std::to_string(s_nClock) + ".ppm");

    // The lit pixels' extent: the clock, centred across (above the banner's corner), from near
    // the top to near the bottom.
    int nLeft = kPreviewWidth, nRight = -1, nTop = kPreviewHeight, nBottom = -1, nLit = 0;
    for (int y = 0; y < kPreviewHeight; ++y) {
        for (int x = 0; x < kPreviewWidth; ++x) {
            const uint8_t* p = &shown.rgb[(static_cast<size_t>(kPreviewHeight - 1 - y) * kPreviewWidth + x) * 3];
            if (p[0] + p[1] + p[2] < 60)
                continue;
            ++nLit;
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y);
            if (y < kPreviewHeight * 410 / 480) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        }
    }
    // The slenderest clock, the carved one, lights about a quarter of the preview.
    EXPECT_GT(nLit, kPreviewWidth * kPreviewHeight / 6) << "the clock fills a good part of the preview";
    EXPECT_NEAR((nLeft + nRight) / 2.0, kPreviewWidth / 2.0, 10) << "centred across: " << nLeft << " to " << nRight;
    EXPECT_LT(nTop, kPreviewHeight / 8);
    EXPECT_GT(nBottom, kPreviewHeight * 7 / 8);
}

std::string ClockName(const ::testing::TestParamInfo<int32_t>& info)
{
    const char* const apszNames[] = {"Vantrel", "Westminster", "MickeyMouse"};
    return apszNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Windows, PreviewTest, ::testing::Values(0, 1, 2), ClockName);

} // namespace
