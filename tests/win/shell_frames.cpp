// The saver shell's frame loop around a real clock model, on a fake frame clock and local time.
#include "shell_frames.h"

#include "clocks/chime_tasks.h"
#include "clocks/sound_player.h"
#include "shell/frame_logic.h"
#include "shell/win32/saver_shell.h"

#include <GL/gl.h>

namespace {

constexpr int64_t kCountsPerSecond = 1000000;
// The local time's seconds turn this far into the frame clock's seconds, so that a new snapshot
// never falls on a tick where the pendulums or the head turn anyway.
constexpr int64_t kLocalTimeOffsetMs = 370;

int64_t s_nTicks = 0;
int s_nMillisecondsPerTick = 10;
LocalTime s_start = {};
bool s_bBufferKept = true;
Frame s_shown;
int s_nSwaps = 0;

BOOL WINAPI FakeFrequency(LARGE_INTEGER* pFrequency)
{
    pFrequency->QuadPart = kCountsPerSecond;
    return TRUE;
}

BOOL WINAPI FakeCounter(LARGE_INTEGER* pCount)
{
    pCount->QuadPart = s_nTicks * kCountsPerSecond / 100;
    return TRUE;
}

bool IsLeap(int nYear) { return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0; }

int DaysInMonth(int nMonth, int nYear)
{
    const int anDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return nMonth == 1 && IsLeap(nYear) ? 29 : anDays[nMonth];
}

LocalTime AddSeconds(LocalTime time, int64_t nSeconds)
{
    int64_t nTotal = time.nSecond + nSeconds;
    time.nSecond = static_cast<int>(nTotal % 60);
    nTotal = time.nMinute + nTotal / 60;
    time.nMinute = static_cast<int>(nTotal % 60);
    nTotal = time.nHour + nTotal / 60;
    time.nHour = static_cast<int>(nTotal % 24);
    for (int64_t nDays = nTotal / 24; nDays > 0; --nDays) {
        if (++time.nDay > DaysInMonth(time.nMonth, time.nYear)) {
            time.nDay = 1;
            if (++time.nMonth == 12) {
                time.nMonth = 0;
                ++time.nYear;
            }
        }
    }
    return time;
}

bool FakeLocalTime(LocalTime& time)
{
    time = AddSeconds(s_start, (s_nTicks * s_nMillisecondsPerTick + kLocalTimeOffsetMs) / 1000);
    return true;
}

// The swap: the back buffer becomes what the screen shows. Kept, it stays as it is; exchanged,
// it gets the frame shown until now.
BOOL WINAPI RecordingSwap(HDC)
{
    ++s_nSwaps;
    Frame drawn = ReadFrame(s_shown.nWidth, s_shown.nHeight);
    if (!s_bBufferKept)
        RestoreBackBuffer(s_shown);
    s_shown = std::move(drawn);
    return TRUE;
}

void IgnoreSound(int, unsigned) {}

} // namespace

bool ShellFrameLoop::Start(int nClock, int nWidth, int nHeight, bool bBufferKept, const LocalTime& start,
                           bool bPixelShift, int nMillisecondsPerTick, bool bKeepProportions)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    s_nTicks = 0;
    s_nMillisecondsPerTick = nMillisecondsPerTick;
    s_start = start;
    s_bBufferKept = bBufferKept;
    s_nSwaps = 0;
    SetLocalTimeSource(FakeLocalTime);
    SetSoundSink(IgnoreSound);
    g_pfnQueryPerformanceFrequency = FakeFrequency;
    g_pfnQueryPerformanceCounter = FakeCounter;
    g_pfnSwapBuffers = RecordingSwap;
    if (!m_window.Create(nWidth, nHeight))
        return false;
    g_hDC = m_window.hDC;
    g_pClock = CreateClock(nClock);
    if (!g_pClock)
        return false;
    InitGLState();
    g_views = LayOutViews({0, 0, nWidth, nHeight}, {}, -1, kMonitorsMain, bKeepProportions);
    SetDesignView(g_views.front());
    // Black on the screen and in the back buffer before the first frame.
    glClear(GL_COLOR_BUFFER_BIT);
    s_shown = ReadFrame(nWidth, nHeight);
    g_bPixelShift = bPixelShift;
    g_pixelShift = {0, 0};
    g_pClock->m_bBufferKept = bBufferKept ? 1 : 0;
    g_pClock->m_bTicTac = true;
    // No calls or chimes: their threads would bring the bird out at a moment of their own.
    g_pClock->m_bBellHours = false;
    g_pClock->m_bBellHalfHours = false;
    g_pClock->m_bBellQuarterHours = false;
    // The shell's Init phase, without its settings read: the tests leave the registry alone.
    g_nStartupPhase = 1;
    FollowPixelShift();
    g_bClockStarted = g_pClock->Init();
    g_fSecondsPerCount = 1.0f / kCountsPerSecond;
    g_nCounterStart = 0;
    g_nFramesSinceUpdate = 0;
    g_nStartupPhase = 2;
    return true;
}

void ShellFrameLoop::Tick()
{
    ++s_nTicks;
    ScreenSaverProc(m_window.hWnd, WM_TIMER, 1, 0);
}

void ShellFrameLoop::Stop()
{
    if (g_pClock) {
        StopChimeTasks();
        delete g_pClock;
        g_pClock = nullptr;
    }
    g_bClockStarted = false;
    g_hDC = nullptr;
    g_views.clear();
    g_bPixelShift = false;
    g_pixelShift = {0, 0};
    g_nStartupPhase = 0;
    g_pfnQueryPerformanceFrequency = QueryPerformanceFrequency;
    g_pfnQueryPerformanceCounter = QueryPerformanceCounter;
    g_pfnSwapBuffers = SwapBuffers;
    SetLocalTimeSource(nullptr);
    SetSoundSink(nullptr);
    m_window.Destroy();
}

const Frame& ShellFrameLoop::Shown() const { return s_shown; }

int ShellFrameLoop::Swaps() const { return s_nSwaps; }

float ShellFrameLoop::Seconds() const
{
    LARGE_INTEGER nCount;
    FakeCounter(&nCount);
    return ElapsedSeconds(nCount.QuadPart, g_nCounterStart, g_fSecondsPerCount);
}

LocalTime ShellFrameLoop::Now() const
{
    LocalTime time;
    FakeLocalTime(time);
    return time;
}

Frame ShellFrameLoop::DrawWhole()
{
    const Frame back = ReadFrame(m_nWidth, m_nHeight);
    const int32_t nState = g_pClock->m_nRedrawState;
    GLint anBox[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, anBox);
    const bool bScissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    g_pClock->m_nRedrawState = kRedrawFull;
    glLoadIdentity();
    DrawViews(Seconds());
    const Frame whole = ReadFrame(m_nWidth, m_nHeight);
    RestoreBackBuffer(back);
    g_pClock->m_nRedrawState = nState;
    glScissor(anBox[0], anBox[1], anBox[2], anBox[3]);
    if (bScissor)
        glEnable(GL_SCISSOR_TEST);
    return whole;
}
