// Frames left out when they would change no pixel, proved through the shell's frame loop on a
// fake frame clock: for each clock and both buffer behaviours the screen shows after every tick
// the very picture that it shows with every frame drawn, over three seconds across the turn of
// a minute (and of the hour); the alarm clock swaps at most ten frames a second over a minute
// with the buffer kept, and no clock more than before.
#include "shell/win32/saver_shell.h"
#include "shell_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SkipCase {
    int nClock;
    bool bBufferKept;
};

std::string SkipCaseName(const testing::TestParamInfo<SkipCase>& info)
{
    const char* apszClocks[] = {"bird", "westminster", "alarm"};
    return std::string(apszClocks[info.param.nClock]) + (info.param.bBufferKept ? "_kept" : "_exchanged");
}

uint64_t Fingerprint(const Frame& frame)
{
    uint64_t nHash = 14695981039346656037ull;
    for (uint8_t b : frame.rgb)
        nHash = (nHash ^ b) * 1099511628211ull;
    return nHash;
}

struct TickRun {
    std::vector<uint64_t> shown; // the screen's picture after each tick
    std::vector<int> states;     // the redraw state before each tick
    int nSwaps = 0;
    Frame last, whole;
};

constexpr int kWidth = 320, kHeight = 240;

TickRun RunTicks(const SkipCase& c, bool bSkip, int nTicks, const LocalTime& start)
{
    TickRun run;
    g_bSkipUnchangedFrames = bSkip;
    ShellFrameLoop loop;
    EXPECT_TRUE(loop.Start(c.nClock, kWidth, kHeight, c.bBufferKept, start, false));
    for (int nTick = 0; nTick < nTicks; ++nTick) {
        run.states.push_back(g_pClock->m_nRedrawState);
        loop.Tick();
        run.shown.push_back(Fingerprint(loop.Shown()));
    }
    run.nSwaps = loop.Swaps();
    run.last = loop.Shown();
    run.whole = loop.DrawWhole();
    loop.Stop();
    g_bSkipUnchangedFrames = true;
    return run;
}

class FrameSkipTest : public testing::TestWithParam<SkipCase> {};

TEST_P(FrameSkipTest, EveryTickShowsThePictureOfEveryFrameDrawn)
{
    const LocalTime start = {11, 59, 58, 25, 0, 2026};
    const TickRun all = RunTicks(GetParam(), false, 300, start);
    const TickRun skipping = RunTicks(GetParam(), true, 300, start);
    ASSERT_EQ(all.shown.size(), skipping.shown.size());
    for (size_t i = 0; i < all.shown.size(); ++i)
        ASSERT_EQ(all.shown[i], skipping.shown[i])
            << "tick " << i + 1 << ": state " << skipping.states[i] << " with skipping, " << all.states[i]
            << " without";
    // With every frame drawn, each tick swaps once: the figure a longer run is held to.
    EXPECT_EQ(all.nSwaps, 300);
    EXPECT_LE(skipping.nSwaps, all.nSwaps);
    std::printf("[ swaps    ] %d of %d ticks with frames left out, %d without\n", skipping.nSwaps, 300, all.nSwaps);
    // The partial redraws with frames left out add up to the whole picture, as without.
    const FrameComparison trail = CompareFrames(skipping.last, skipping.whole);
    EXPECT_LE(trail.nDiffering, kWidth * kHeight / 2000)
        << "worst difference " << trail.nWorst << " at pixel (" << trail.nWorstX << ", " << trail.nWorstY << ")";
}

// A minute of frames: the alarm clock's head turns four times a second and its arms move with
// the snapshot's second, so it needs a few frames a second; the pendulums move at every tick.
// With the buffer kept, as on the bench, the alarm clock swaps at most ten frames a second. With
// exchanged buffers a head turn that finds the cycle waiting in its hands state takes a second
// frame for the other buffer, some ten a second in all; no clock swaps more than before, when
// every tick swapped once (as the test above checks).
TEST_P(FrameSkipTest, FramesSwappedOverAMinute)
{
    const SkipCase& c = GetParam();
    const LocalTime start = {10, 8, 30, 25, 0, 2026};
    const TickRun skipping = RunTicks(c, true, 6000, start);
    std::printf("[ swaps    ] %d in 60 s with frames left out\n", skipping.nSwaps);
    if (c.nClock == 2 && c.bBufferKept) {
        EXPECT_LE(skipping.nSwaps, 600) << "at most ten frames a second";
    } else {
        EXPECT_LE(skipping.nSwaps, 6000) << "no more than one a tick";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameSkipTest,
                         testing::Values(SkipCase{0, true}, SkipCase{0, false}, SkipCase{1, true}, SkipCase{1, false},
                                         SkipCase{2, true}, SkipCase{2, false}),
                         SkipCaseName);

} // namespace
