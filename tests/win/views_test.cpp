// The design views in the saver window, drawn by the real clocks through the shell's frame and
// read back: kept proportions leave black bars that hundreds of partial redraws never touch, and
// the views of other monitors show what the main view shows.
#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/win32/saver_shell.h"
#include "shell/view_layout.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

LocalTime s_now;
bool ReadTestTime(LocalTime& time)
{
    time = s_now;
    return true;
}
void IgnoreSound(int, unsigned) {}

// A layout of views and the wall clock drawn in it (the alarm clock redraws everything).
struct ViewCase {
    const char* pszName;
    int nWidth, nHeight; // the client area, at the screen's origin
    std::vector<PixelRect> monitors;
    int nPrimary;
    int32_t nMode;
    bool bKeepProportions;
    int32_t nClock;
};

const ViewCase kViewCases[] = {
    {"wide_kept", 1000, 500, {{0, 0, 1000, 500}}, 0, kMonitorsMain, true, 0},
    {"tall_kept", 400, 600, {{0, 0, 400, 600}}, 0, kMonitorsMain, true, 1},
    {"main_second_of_two", 1280, 480, {{0, 0, 640, 480}, {640, 0, 1280, 480}}, 1, kMonitorsMain, false, 1},
    {"every_of_two_main_second", 1280, 480, {{0, 0, 640, 480}, {640, 0, 1280, 480}}, 1, kMonitorsEvery, false, 0},
    {"every_of_three_mixed_kept", 1400, 480, {{0, 0, 640, 480}, {640, 0, 1040, 300}, {1040, 0, 1400, 480}}, 0,
     kMonitorsEvery, true, 1},
};

struct Params {
    ViewCase view;
    bool bBufferKept;
};

std::string ParamName(const ::testing::TestParamInfo<Params>& info)
{
    return std::string(info.param.view.pszName) + "_clock" + std::to_string(info.param.view.nClock) +
           (info.param.bBufferKept ? "_kept" : "_exchanged");
}

std::vector<Params> AllParams()
{
    std::vector<Params> all;
    for (const ViewCase& view : kViewCases)
        for (bool bKept : {true, false})
            all.push_back({view, bKept});
    return all;
}

bool InsideAView(const std::vector<ViewRect>& views, int nX, int nY)
{
    for (const ViewRect& v : views)
        if (nX >= v.nX && nX < v.nX + v.nWidth && nY >= v.nY && nY < v.nY + v.nHeight)
            return true;
    return false;
}

// The mean of one colour channel over a cell of a 32 by 24 grid laid over a view.
int CellMean(const Frame& frame, const ViewRect& view, int nCellX, int nCellY, int nChannel)
{
    const int nLeft = view.nX + nCellX * view.nWidth / 32, nRight = view.nX + (nCellX + 1) * view.nWidth / 32;
    const int nBottom = view.nY + nCellY * view.nHeight / 24, nTop = view.nY + (nCellY + 1) * view.nHeight / 24;
    long nSum = 0, nCount = 0;
    for (int y = nBottom; y < nTop; ++y)
        for (int x = nLeft; x < nRight; ++x, ++nCount)
            nSum += frame.rgb[(static_cast<size_t>(y) * frame.nWidth + x) * 3 + nChannel];
    return nCount ? static_cast<int>(nSum / nCount) : 0;
}

class ViewsTest : public ::testing::TestWithParam<Params> {
protected:
    void SetUp() override
    {
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(IgnoreSound);
        s_now = {11, 58, 0, 3, 4, 2026};
    }
    void TearDown() override
    {
        StopChimeTasks();
        delete g_pClock;
        g_pClock = nullptr;
        g_views.clear();
        m_window.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }
    GLTestWindow m_window;
};

// Several hundred frames of the real cycle through the shell's frame, the hands moving and the
// pendulum swinging: the views must show what a fresh full redraw shows, and outside them (bars,
// a monitor without a view) the window stays black.
TEST_P(ViewsTest, PartialRedrawsStayInsideTheViews)
{
    const Params p = GetParam();
    const int nWidth = p.view.nWidth, nHeight = p.view.nHeight;
    ASSERT_TRUE(m_window.Create(nWidth, nHeight));
    g_pClock = CreateClock(p.view.nClock);
    ASSERT_NE(g_pClock, nullptr);
    g_views = LayOutViews({0, 0, nWidth, nHeight}, p.view.monitors, p.view.nPrimary, p.view.nMode,
                          p.view.bKeepProportions);
    SetDesignView(g_views.front());
    InitGLState();
    g_pClock->m_bBufferKept = p.bBufferKept ? 1 : 0;
    ASSERT_TRUE(g_pClock->Init());

    Frame black = ReadFrame(nWidth, nHeight);
    std::fill(black.rgb.begin(), black.rgb.end(), 0);
    Frame front = black, back = black, shown = black;
    float fSeconds = 0.0f;
    for (int nFrame = 1; nFrame <= 300; ++nFrame) {
        fSeconds = nFrame * 0.0173f;
        if (nFrame % 5 == 0) {
            s_now.nSecond = (s_now.nSecond + 17) % 60;
            s_now.nMinute = (s_now.nMinute + (s_now.nSecond < 17)) % 60;
            g_pClock->Update();
        }
        if (!p.bBufferKept)
            RestoreBackBuffer(back);
        glLoadIdentity();
        DrawViews(fSeconds);
        shown = ReadFrame(nWidth, nHeight);
        if (!p.bBufferKept) {
            back = front;
            front = shown;
        }
    }
    int nLitOutside = 0;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const uint8_t* pRgb = &shown.rgb[(static_cast<size_t>(y) * nWidth + x) * 3];
            nLitOutside += !InsideAView(g_views, x, y) && (pRgb[0] | pRgb[1] | pRgb[2]);
        }
    EXPECT_EQ(nLitOutside, 0) << "pixels lit outside the views";

    g_pClock->m_nRedrawState = kRedrawFull;
    glDisable(GL_SCISSOR_TEST);
    glLoadIdentity();
    DrawViews(fSeconds);
    const FrameComparison diff = CompareFrames(shown, ReadFrame(nWidth, nHeight));
    // Tolerance: a few pixels where the scissor box's integer edge cuts an anti-aliased edge.
    EXPECT_LE(diff.nDiffering, nWidth * nHeight / 2000)
        << "worst difference " << diff.nWorst << " at pixel (" << diff.nWorstX << ", " << diff.nWorstY
        << ") from the top left";

    // Every other view shows the main view's picture: exactly at the same size; scaled, the mean
    // colours of a 32 by 24 grid of cells agree within 16 levels (nearest-pixel scaling moves
    // fine detail by a pixel, so single pixels cannot be compared).
    const ViewRect& main = g_views.front();
    for (size_t i = 1; i < g_views.size(); ++i) {
        const ViewRect& v = g_views[i];
        if (v.nWidth == main.nWidth && v.nHeight == main.nHeight) {
            int nDiffering = 0;
            for (int y = 0; y < v.nHeight; ++y)
                for (int x = 0; x < v.nWidth; ++x)
                    nDiffering += std::memcmp(&shown.rgb[(static_cast<size_t>(y + v.nY) * nWidth + x + v.nX) * 3],
                                              &shown.rgb[(static_cast<size_t>(y + main.nY) * nWidth + x + main.nX) * 3],
                                              3) != 0;
            EXPECT_EQ(nDiffering, 0) << "view " << i << " differs from the main view";
            continue;
        }
        int nWorst = 0;
        for (int nCellY = 0; nCellY < 24; ++nCellY)
            for (int nCellX = 0; nCellX < 32; ++nCellX)
                for (int k = 0; k < 3; ++k)
                    nWorst = std::max(nWorst, std::abs(CellMean(shown, v, nCellX, nCellY, k) -
                                                       CellMean(shown, main, nCellX, nCellY, k)));
        EXPECT_LE(nWorst, 16) << "view " << i << " differs from the main view";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewsTest, ::testing::ValuesIn(AllParams()), ParamName);

} // namespace
