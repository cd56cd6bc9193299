// What showing the clock on every monitor costs next to showing it on the main monitor alone.
//
// One pop-up window covers monitors of one size side by side, the main one second from the left.
// Each clock runs twice in the same context: once with the main monitor's view only (the other
// monitors stay black) and once with a view on every monitor, where the others take a copy of
// what the main view redrew. Frames alternate between the two, so drift of the machine reaches
// both alike; each frame is the shell's (Update on every fifth, DrawFrame, flush, swap) and is
// timed up to glFinish after the swap. The local time is fixed and the sound player silenced.
#include "bench/bench_clock.h"
#include "bench/bench_stats.h"
#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/frame_logic.h"
#include "shell/win32/saver_shell.h"
#include "shell/view_layout.h"

#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void IgnoreSound(int, unsigned) {}

// One clock shown one way: its model, its views and the shell's update cadence.
struct Run {
    CClock* pClock = nullptr;
    std::vector<ViewRect> views;
    int32_t nFramesSinceUpdate = 0;
    std::vector<double> frameMs;
};

double DrawTimedFrame(Run& run)
{
    g_pClock = run.pClock;
    g_views = run.views;
    SetDesignView(run.views.front());
    g_nFramesSinceUpdate = run.nFramesSinceUpdate;
    const double dStart = NowMs();
    if (CountFrameForUpdate(g_nFramesSinceUpdate))
        g_pClock->Update();
    DrawFrame();
    glFlush();
    SwapBuffers(g_hDC);
    glFinish();
    const double dMs = NowMs() - dStart;
    run.nFramesSinceUpdate = g_nFramesSinceUpdate;
    return dMs;
}

} // namespace

int main(int argc, char** argv)
{
    const int nMonitors = argc > 1 ? std::atoi(argv[1]) : 2;
    const int nWidth = argc > 2 ? std::atoi(argv[2]) : 1024;
    const int nHeight = argc > 3 ? std::atoi(argv[3]) : 768;
    const int nFrames = argc > 4 ? std::atoi(argv[4]) : 1000;
    if (nMonitors < 2 || nWidth < 64 || nHeight < 48 || nFrames < 10) {
        std::fprintf(stderr, "usage: views_bench [monitors (2 or more)] [width] [height] [frames]\n");
        return 2;
    }
    LARGE_INTEGER nFrequency;
    QueryPerformanceFrequency(&nFrequency);
    g_fSecondsPerCount = static_cast<float>(1.0 / static_cast<double>(nFrequency.QuadPart));
    SetLocalTimeSource(ReadFixedTime);
    SetSoundSink(IgnoreSound);

    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VantrelViewsBench";
    RegisterClassA(&windowClass);
    const int nClientWidth = nWidth * nMonitors;
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "views", WS_POPUP | WS_VISIBLE, 0, 0,
                                nClientWidth, nHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    std::vector<PixelRect> monitors;
    for (int i = 0; i < nMonitors; ++i)
        monitors.push_back({i * nWidth, 0, (i + 1) * nWidth, nHeight});
    const PixelRect client = {0, 0, nClientWidth, nHeight};

    g_pClock = CreateClock(0); // the context's set-up lays out a view for the model
    if (!hWnd || !g_pClock || !CreateGLContext(hWnd)) {
        std::fprintf(stderr, "views_bench: no window or OpenGL context\n");
        return 1;
    }
    const bool bBufferKept = ProbeBufferRetention();
    delete g_pClock;
    std::printf("views_bench: %d monitors of %dx%d, the main one second; %d frames per way; the swap %s\n",
                nMonitors, nWidth, nHeight, nFrames, bBufferKept ? "keeps the back buffer" : "exchanges buffers");
    std::printf("| Clock | main monitor only, ms per frame (median) | every monitor, ms per frame (median) | "
                "ratio of medians | ratio of means |\n|---|---|---|---|---|\n");
    const char* const apszNames[] = {"bird clock", "Westminster", "alarm clock"};
    for (int nClock = 0; nClock < 3; ++nClock) {
        Run runs[2];
        const int32_t anModes[2] = {kMonitorsMain, kMonitorsEvery};
        for (int i = 0; i < 2; ++i) {
            runs[i].pClock = CreateClock(nClock);
            runs[i].views = LayOutViews(client, monitors, 1, anModes[i], false);
            g_pClock = runs[i].pClock;
            g_views = runs[i].views;
            SetDesignView(runs[i].views.front());
            runs[i].pClock->m_bBufferKept = bBufferKept ? 1 : 0;
            runs[i].pClock->Init();
        }
        glDisable(GL_SCISSOR_TEST);
        for (int nFrame = 0; nFrame < nFrames + 20; ++nFrame)
            for (Run& run : runs) {
                const double dMs = DrawTimedFrame(run);
                if (nFrame >= 20) // the first frames warm the textures up
                    run.frameMs.push_back(dMs);
            }
        const Summary main = Summarise(runs[0].frameMs), every = Summarise(runs[1].frameMs);
        std::printf("| %s | %.3f | %.3f | %.2f | %.2f |\n", apszNames[nClock], main.dMedian, every.dMedian,
                    every.dMedian / main.dMedian, every.dMean / main.dMean);
        StopChimeTasks();
        for (Run& run : runs)
            delete run.pClock;
        g_pClock = nullptr;
    }
    g_views.clear();
    return 0;
}
