// A display that changes while the saver runs: the window covers the new virtual screen, the
// design view follows its size and the next frame redraws everything.
#include "recording_clock.h"

#include "settings/settings_store_win32.h"
#include "shell/win32/saver_shell.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// The saver's procedure, except that input cannot close the test window behind the test's back.
LRESULT CALLBACK DisplayTestProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_CLOSE)
        return 0;
    return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
}

TEST(DisplayChange, WindowCoversTheNewVirtualScreenAndRedrawsWhole)
{
    ASSERT_TRUE(SaveSettings(ClockSettings()));
    const struct {
        UINT nMessage;
        const char* pszName;
    } aCases[] = {{WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"}, {WM_DPICHANGED, "WM_DPICHANGED"}};
    for (const auto& c : aCases) {
        g_shellCalls.clear();
        // A window smaller than the screen stands for the screen before it grew.
        HWND hWnd = CreateTestWindow(320, 240, DisplayTestProc, "saver");
        ASSERT_NE(hWnd, nullptr) << c.pszName;
        const DWORD nStart = GetTickCount();
        while (g_nStartupPhase < 2 && GetTickCount() - nStart < 20000)
            PumpMessages(5);
        ASSERT_EQ(g_nStartupPhase, 2) << c.pszName;
        ASSERT_EQ(g_pClock->m_nViewWidth, 320) << c.pszName;
        // In the middle of the partial-redraw cycle, as the saver is most of the time.
        g_pClock->m_nRedrawState = kRedrawSwing;
        glEnable(GL_SCISSOR_TEST);

        SendMessageA(hWnd, c.nMessage, 0, 0);

        const int nLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), nTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int nWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), nHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        RECT window;
        GetWindowRect(hWnd, &window);
        EXPECT_EQ(window.left, nLeft) << c.pszName;
        EXPECT_EQ(window.top, nTop) << c.pszName;
        EXPECT_EQ(window.right - window.left, nWidth) << c.pszName;
        EXPECT_EQ(window.bottom - window.top, nHeight) << c.pszName;
        EXPECT_EQ(g_pClock->m_nViewWidth, nWidth) << c.pszName;
        EXPECT_EQ(g_pClock->m_nViewHeight, nHeight) << c.pszName;
        GLint anViewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, anViewport);
        EXPECT_EQ(anViewport[2], nWidth) << c.pszName;
        EXPECT_EQ(anViewport[3], nHeight) << c.pszName;
        EXPECT_EQ(g_pClock->m_nRedrawState, kRedrawFull) << c.pszName << ": the next frame redraws everything";
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << c.pszName << ": no old scissor box limits it";

        // Frames go on in the new view.
        const size_t nDraws = g_shellCalls.size();
        const DWORD nFramesStart = GetTickCount();
        while (g_shellCalls.size() < nDraws + 5 && GetTickCount() - nFramesStart < 20000)
            PumpMessages(5);
        EXPECT_GE(g_shellCalls.size(), nDraws + 5) << c.pszName;
        DestroyWindow(hWnd);
        PumpMessages(20);
    }
}

} // namespace
