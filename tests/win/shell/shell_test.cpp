// The saver shell with real windows and a real OpenGL context, driving a recording model.
#include "recording_clock.h"

#include "settings/settings_store_win32.h"
#include "shell/win32/saver_shell.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One message box the shell asked for. Text and caption are copied into strings, so a test can
// compare them after the call that passed the pointers has returned.
struct ShownBox {
    std::string text;
    std::string caption;
    UINT nFlags;
};
std::vector<ShownBox> s_boxes;

// Sits in g_pfnMessageBox from SetUp to TearDown and answers IDOK at once, so no modal dialog
// stops a test. Both pointers must be non-null, because strings are built from them.
int WINAPI RecordBox(HWND, LPCSTR pszText, LPCSTR pszCaption, UINT nFlags)
{
    s_boxes.push_back({pszText, pszCaption, nFlags});
    return IDOK;
}

BOOL WINAPI NoCounterFrequency(LARGE_INTEGER*) { return FALSE; }

int s_nTimerTicks = 0;

// The saver's procedure, except that input cannot close the test window behind the test's back;
// it counts the timer's ticks.
LRESULT CALLBACK TestSaverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_CLOSE)
        return 0;
    // The comparison adds 1 or 0. Counting comes before the shell handles the message, so a tick
    // that draws nothing still counts.
    s_nTimerTicks += nMessage == WM_TIMER;
    return ScreenSaverProc(hWnd, nMessage, wParam, lParam);
}

// Writes through the real settings store, so it must run before the window that should see the
// values is created. A failed ASSERT ends only this helper, not the test that called it.
void StoreClockSettings(int32_t nClock, bool bDisableOnMonitorOff = true)
{
    ClockSettings settings;
    settings.nClock = nClock;
    settings.bDisableOnMonitorOff = bDisableOnMonitorOff;
    settings.bTicTac = false;
    ASSERT_TRUE(SaveSettings(settings));
}

// Reads back whether a swap keeps the back buffer, independently of the probe.
bool SwapKeepsBackBuffer()
{
    // A clear is limited by the scissor box, so the test must be off for both clears to reach the
    // pixel read below.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 1.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(g_hDC);
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(g_hDC);
    // Green was swapped out first, then red. If the swap copies, the back buffer still holds red,
    // about (255, 0, 0), and the result is true. If two buffers trade places, the second swap
    // brings green back, (0, 255, 0), and the result is false. A read that fails leaves zeros,
    // which also gives false.
    uint8_t ab[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, ab);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    return ab[0] > 200 && ab[1] < 50;
}

// The shell keeps its state and its hooks in globals, so each test starts from known values and
// hands back the real functions. The message box hook is set here, while a test that needs another
// frequency function swaps it in before creating its window.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_boxes.clear();
        g_shellCalls.clear();
        g_pfnMessageBox = RecordBox;
        g_fSecondsPerCount = 0.0f;
        StoreClockSettings(0);
    }
    void TearDown() override
    {
        // The window goes first, while RecordBox is still installed, so a box raised during the
        // tear-down is recorded instead of shown. IsWindow covers tests that have already
        // destroyed it.
        if (m_hWnd && IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        // Leftover messages are dropped without being dispatched. A WM_QUIT or a timer tick left
        // in the queue would otherwise reach the next test.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_pfnMessageBox = MessageBoxA;
        g_pfnQueryPerformanceFrequency = QueryPerformanceFrequency;
        g_bRecordingInitSucceeds = true;
        StoreClockSettings(0);
    }
    // Creates the saver window and runs timer ticks until the model has seen nFrames frames.
    void RunSaver(int nFrames, int nWidth = 640, int nHeight = 480)
    {
        m_hWnd = CreateTestWindow(nWidth, nHeight, TestSaverProc, "saver");
        ASSERT_NE(m_hWnd, nullptr);
        // The unsigned difference stays right when the tick count wraps. The limit of 20 seconds
        // turns a saver that never draws into a failure instead of a hang.
        const DWORD nStart = GetTickCount();
        while (CountDraws() < nFrames && GetTickCount() - nStart < 20000)
            PumpMessages(5);
        // One round of pumping may run several ticks, so the model can have seen more than nFrames
        // frames. Tests therefore compare only the start of the call record.
        ASSERT_GE(CountDraws(), nFrames);
    }
    static int CountDraws()
    {
        int n = 0;
        for (const ShellCall& call : g_shellCalls)
            n += call.cKind == 'D';
        return n;
    }
    HWND m_hWnd = nullptr;
};

TEST_F(ShellTest, StartUpPhasesThenUpdateBeforeEveryFifthFrame)
{
    ClockSettings settings;
    settings.bTicTac = true;
    ASSERT_TRUE(SaveSettings(settings));
    m_hWnd = CreateTestWindow(640, 480, TestSaverProc, "saver", false);
    ASSERT_NE(m_hWnd, nullptr);
    ASSERT_NE(g_pClock, nullptr);
    EXPECT_EQ(g_nStartupPhase, 0);
    EXPECT_EQ(g_pClock->m_nViewWidth, 640);
    EXPECT_EQ(g_pClock->m_nViewHeight, 480);
    EXPECT_TRUE(g_shellCalls.empty()) << "nothing runs before the first tick";

    const DWORD nStart = GetTickCount();
    while (CountDraws() < 21 && GetTickCount() - nStart < 20000)
        PumpMessages(5);
    EXPECT_EQ(g_nStartupPhase, 2);
    // For 21 frames this gives one I, 21 D and a U before frames 5, 10, 15 and 20: 26 characters.
    std::string expected = "I";
    for (int nFrame = 1; nFrame <= 21; ++nFrame)
        expected += nFrame % 5 == 0 ? "UD" : "D";
    EXPECT_EQ(CallKinds().substr(0, expected.size()), expected);
    // The cast holds because the linked CreateClock makes no other type of clock.
    auto* pClock = static_cast<CRecordingClock*>(g_pClock);
    EXPECT_TRUE(pClock->m_bInitSawTicTac) << "sound options are copied before Init";
    // The flag starts at kBufferNotProbed, which is -1, so an Init that ran before the probe fails
    // here whatever the swap does.
    EXPECT_EQ(pClock->m_nInitSawBufferKept, SwapKeepsBackBuffer() ? 1 : 0) << "the probe ran before Init";
    float fPrevious = 0.0f;
    for (const ShellCall& call : g_shellCalls) {
        if (call.cKind != 'D')
            continue;
        EXPECT_GE(call.fSeconds, fPrevious);
        fPrevious = call.fSeconds;
    }
    EXPECT_GT(fPrevious, 0.0f);
    EXPECT_LT(fPrevious, 10.0f);
}

TEST_F(ShellTest, WithoutACounterFrequencyEveryFrameIsAtZeroSeconds)
{
    g_pfnQueryPerformanceFrequency = NoCounterFrequency;
    RunSaver(12);
    for (const ShellCall& call : g_shellCalls)
        EXPECT_EQ(call.fSeconds, 0.0f);
    // Twelve characters cover Init and frames 1 to 9, and end with the Update that comes ahead of
    // frame 10.
    EXPECT_EQ(CallKinds().substr(0, 12), "IDDDDUDDDDDU");
}

TEST_F(ShellTest, ClockThatFailsToStartIsNeitherUpdatedNorDrawn)
{
    g_bRecordingInitSucceeds = false;
    s_nTimerTicks = 0;
    m_hWnd = CreateTestWindow(640, 480, TestSaverProc, "saver");
    ASSERT_NE(m_hWnd, nullptr);
    const DWORD nStart = GetTickCount();
    // Waits on ticks, not on draws, since a clock that failed to start never records a draw. Two
    // of the 30 ticks go to the start-up phases.
    while (s_nTimerTicks < 30 && GetTickCount() - nStart < 20000)
        PumpMessages(5);
    ASSERT_GE(s_nTimerTicks, 30);
    EXPECT_EQ(g_nStartupPhase, 2);
    EXPECT_EQ(CallKinds(), "I") << "28 frames with neither Update nor Draw";
    EXPECT_TRUE(s_boxes.empty());
    DestroyWindow(m_hWnd);
    EXPECT_EQ(g_pClock, nullptr) << "torn down as usual";
}

TEST_F(ShellTest, TearDownDestroysTheModelAndReleasesTheContext)
{
    RunSaver(3);
    // SetUp does not reset this count, so exactly 1 also shows that earlier tests left no model
    // behind.
    ASSERT_EQ(g_nRecordingClocksAlive, 1);
    DestroyWindow(m_hWnd);
    EXPECT_EQ(g_nRecordingClocksAlive, 0);
    EXPECT_EQ(g_pClock, nullptr);
    EXPECT_EQ(g_hRC, nullptr);
    EXPECT_EQ(g_hDC, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(s_boxes.empty()) << "no release failed";
    const size_t nCalls = g_shellCalls.size();
    PumpMessages(100);
    EXPECT_EQ(g_shellCalls.size(), nCalls) << "no tick after the tear-down";
}

TEST_F(ShellTest, ResizeViewWithHeightZero)
{
    RunSaver(1);
    // Only the height is raised to 1. The second call shows that a width of 0 is kept as it is.
    ResizeView(300, 0);
    GLint anViewport[4];
    glGetIntegerv(GL_VIEWPORT, anViewport);
    EXPECT_EQ(anViewport[2], 300);
    EXPECT_EQ(anViewport[3], 1);
    EXPECT_EQ(g_pClock->m_nViewHeight, 1);
    ResizeView(0, 0);
    EXPECT_EQ(g_pClock->m_nViewWidth, 0);
    EXPECT_EQ(g_pClock->m_nViewHeight, 1);
}

TEST_F(ShellTest, DesignUnitsSpanTheWindow)
{
    RunSaver(1, 320, 200);
    // A point at design (640, 480) lands on the window's bottom-right corner pixel.
    GLdouble adProjection[16];
    // OpenGL stores matrices by column, so elements 0 and 5 are the scales and 12 and 13 the
    // offsets. Here x gives 2/640 * 640 - 1 = 1 and y gives -2/480 * 480 + 1 = -1, the bottom
    // right. The 320 by 200 window matters: a projection built from its pixels would give x =
    // 2/320 * 640 - 1 = 3.
    glGetDoublev(GL_PROJECTION_MATRIX, adProjection);
    const double dX = adProjection[0] * 640 + adProjection[12];
    const double dY = adProjection[5] * 480 + adProjection[13];
    EXPECT_NEAR(dX, 1.0, 1e-6);
    EXPECT_NEAR(dY, -1.0, 1e-6);
    // Later matrix calls must change the model view, not the projection just checked.
    GLint nMatrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &nMatrixMode);
    EXPECT_EQ(nMatrixMode, GL_MODELVIEW);
}

TEST_F(ShellTest, ProbeOnARealContext)
{
    RunSaver(1);
    const bool bKept = ProbeBufferRetention();
    EXPECT_EQ(bKept, SwapKeepsBackBuffer());
    EXPECT_EQ(g_pClock->m_bBufferKept, SwapKeepsBackBuffer() ? 1 : 0);
    // The probe leaves the current colour and the enabled state as they were.
    GLfloat afColour[4];
    // Textures are modulated by the current colour, so anything but white left behind by the probe
    // would tint them.
    glGetFloatv(GL_CURRENT_COLOR, afColour);
    EXPECT_EQ(afColour[0], 1.0f);
    EXPECT_EQ(afColour[1], 1.0f);
    EXPECT_EQ(afColour[2], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(ShellTest, ProbeInAPreviewSizedWindowFails)
{
    RunSaver(1, 152, 112);
    // False is expected here whatever the swap does, so the result is not compared with
    // SwapKeepsBackBuffer.
    EXPECT_FALSE(ProbeBufferRetention());
}

TEST_F(ShellTest, InitialState)
{
    // The recording model's Draw makes no OpenGL calls, so the state read after a frame is what
    // the shell itself set up.
    RunSaver(1);
    GLint nShade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &nShade);
    EXPECT_EQ(nShade, GL_FLAT);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint nSource = 0, nDestination = 0, nEnv = 0;
    glGetIntegerv(GL_BLEND_SRC, &nSource);
    glGetIntegerv(GL_BLEND_DST, &nDestination);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &nEnv);
    EXPECT_EQ(nSource, GL_SRC_ALPHA);
    EXPECT_EQ(nDestination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(nEnv, GL_MODULATE);
    PIXELFORMATDESCRIPTOR format = {};
    DescribePixelFormat(g_hDC, GetPixelFormat(g_hDC), sizeof format, &format);
    EXPECT_TRUE(format.dwFlags & PFD_DOUBLEBUFFER);
}

// Removes at most one such message without dispatching it and tells whether there was one. A null
// window is needed for WM_QUIT, which belongs to the thread and not to a window.
bool TakeMessage(HWND hWnd, UINT nMessage)
{
    MSG message;
    return PeekMessageA(&message, hWnd, nMessage, nMessage, PM_REMOVE) != FALSE;
}

TEST_F(ShellTest, MonitorPowerDownQuitsOnlyWithTheSettingOn)
{
    struct Case {
        bool bSetting;
        WPARAM nCommand;
        bool bQuit;
        bool bClose;
    };
    // SC_MONITORPOWER is 0xF170, so the last case fails if the shell masks off the low four bits
    // before comparing.
    const Case aCases[] = {
        {true, SC_MONITORPOWER, true, true},
        {false, SC_MONITORPOWER, false, true}, // the host still closes the full-screen saver
        {true, 0xF171, false, false},          // not the monitor power-down
    };
    RunSaver(1);
    for (const Case& c : aCases) {
        // The window is created once, before the loop, so the second case passes only if the shell
        // reads the setting when the message arrives.
        StoreClockSettings(0, c.bSetting);
        // PeekMessageA can return a waiting WM_QUIT whatever the filter asks for. Taking it first,
        // here and in the checks below, keeps it from being counted as a WM_CLOSE.
        TakeMessage(nullptr, WM_QUIT);
        TakeMessage(m_hWnd, WM_CLOSE);
        SendMessageA(m_hWnd, WM_SYSCOMMAND, c.nCommand, 2);
        EXPECT_EQ(TakeMessage(nullptr, WM_QUIT), c.bQuit) << c.bSetting << " " << c.nCommand;
        EXPECT_EQ(TakeMessage(m_hWnd, WM_CLOSE), c.bClose) << c.bSetting << " " << c.nCommand;
    }
}

TEST_F(ShellTest, UnknownClockOrFailedAllocationFailsTheCreation)
{
    struct Case {
        int32_t nClock;     // stored as a DWORD, or as the string "2" when -2
        const char* pszText;
        UINT nIcon;
    };
    // IsKnownClock accepts 0 to 2, so 3 and -1 fall just outside. Index 2 passes that check and
    // then gets nullptr from CreateClock, which leads to the other text and icon.
    const Case aCases[] = {
        {3, kUnknownClockText, MB_ICONWARNING},
        {-1, kUnknownClockText, MB_ICONWARNING},
        {-2, kUnknownClockText, MB_ICONWARNING},
        {kClockFailingAllocation, "Not enought memory to load the clock.", MB_ICONERROR},
    };
    for (const Case& c : aCases) {
        s_boxes.clear();
        if (c.nClock == -2) {
            HKEY hKey;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &hKey, nullptr),
                      ERROR_SUCCESS);
            // Replaces the DWORD that SetUp stored with a string of two bytes, the digit and its
            // terminator. The text names a known index, so the expected warning comes from the
            // value's type.
            RegSetValueExA(hKey, "Clock", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2);
            RegCloseKey(hKey);
        } else {
            StoreClockSettings(c.nClock);
        }
        HWND hWnd = CreateTestWindow(640, 480, TestSaverProc, "saver");
        EXPECT_EQ(hWnd, nullptr) << c.nClock;
        EXPECT_EQ(g_pClock, nullptr);
        EXPECT_EQ(g_nRecordingClocksAlive, 0);
        ASSERT_EQ(s_boxes.size(), 1u) << c.nClock;
        EXPECT_EQ(s_boxes[0].text, c.pszText);
        EXPECT_EQ(s_boxes[0].caption, "Vantrel");
        EXPECT_EQ(s_boxes[0].nFlags, MB_OK | c.nIcon);
    }
    // The literal is split after \xE9 because the c that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_NE(std::string(kUnknownClockText).find("l'\xE9" "cran de veille."), std::string::npos);
    // A position equal to the length of the English sentence means the French part follows it
    // directly after one blank line.
    EXPECT_EQ(std::string(kUnknownClockText).find("\n\nHorloge inconnue: Veuillez reconfigurer"),
              std::string("Unknown clock: Please configure the screen saver.").size());
}

// Runs only on a display without GLX, where no pixel format can be found.
TEST_F(ShellTest, FailedOpenGLSetUpReleasesOnceAndReports)
{
    if (!std::getenv("VANTREL_GL_FAILS"))
        GTEST_SKIP() << "needs a display without GLX (run by the no-GLX test)";
    HWND hWnd = CreateTestWindow(640, 480, TestSaverProc, "saver");
    EXPECT_EQ(hWnd, nullptr);
    ASSERT_EQ(s_boxes.size(), 1u) << "one report, and no failed release";
    EXPECT_EQ(s_boxes[0].text, "Can't Find A Suitable PixelFormat.");
    EXPECT_EQ(s_boxes[0].caption, "ERROR");
    EXPECT_EQ(s_boxes[0].nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    // CreateClock counts each model it makes and the destructor takes it off again, so 0 means
    // that none outlived the failed creation.
    EXPECT_EQ(g_nRecordingClocksAlive, 0) << "the tear-down destroyed the model";
    EXPECT_EQ(g_pClock, nullptr);
    EXPECT_EQ(g_hDC, nullptr);
    EXPECT_EQ(g_hRC, nullptr);
}

} // namespace
