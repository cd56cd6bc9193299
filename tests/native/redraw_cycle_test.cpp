// The partial-redraw cycle: steps, runs, periods and boxes in pixels.
#include "clocks/redraw_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the draw table: the state and buffer flag passed in, then the next state, scissor
// change and counter expected back.
struct DrawCase {
    int32_t nState;
    bool bBufferKept;
    int32_t nNextState;
    ScissorChange change;
    uint32_t nCounterAfter; // from 7
};

TEST(RedrawCycle, DrawStepInEveryState)
{
    // A kept buffer goes from a full or hands redraw straight to the swing state. One that is not
    // kept passes through the matching Back state first, and the scissor stays unchanged until
    // that second frame is done. Each draw counts once, except in the swing state, which leaves
    // the counter at 7.
    const DrawCase aCases[] = {
        {kRedrawFull, true, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawFull, false, kRedrawFullBack, kScissorUnchanged, 8},
        {kRedrawFullBack, false, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawFullBack, true, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawHands, true, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawHands, false, kRedrawHandsBack, kScissorUnchanged, 8},
        {kRedrawHandsBack, false, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawHandsBack, true, kRedrawSwing, kScissorSwingBox, 8},
        {kRedrawSwing, true, kRedrawSwing, kScissorUnchanged, 7},
        {kRedrawSwing, false, kRedrawSwing, kScissorUnchanged, 7},
    };
    for (const DrawCase& c : aCases) {
        uint32_t nCounter = 7;
        const RedrawStep step = TakeDrawStep(c.nState, c.bBufferKept, nCounter);
        EXPECT_EQ(step.nNextState, c.nNextState) << "state " << c.nState << " kept " << c.bBufferKept;
        EXPECT_EQ(step.change, c.change) << "state " << c.nState << " kept " << c.bBufferKept;
        EXPECT_EQ(nCounter, c.nCounterAfter) << "state " << c.nState;
    }
}

TEST(RedrawCycle, UpdateStepLeavesStatesZeroToTwoAlone)
{
    // The counter starts at 100, where one more count would call for a full redraw, so this also
    // shows that an update in these states does not count.
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands}) {
        uint32_t nCounter = 100;
        const RedrawStep step = TakeUpdateStep(nState, nCounter);
        EXPECT_EQ(step.nNextState, nState);
        EXPECT_EQ(step.change, kScissorUnchanged);
        EXPECT_EQ(nCounter, 100u);
    }
}

TEST(RedrawCycle, CountOf100GivesHandsAnd101GivesFullRedraw)
{
    for (int32_t nState : {kRedrawHandsBack, kRedrawSwing}) {
        uint32_t nCounter = 99;
        RedrawStep step = TakeUpdateStep(nState, nCounter);
        EXPECT_EQ(nCounter, 100u);
        EXPECT_EQ(step.nNextState, kRedrawHands);
        EXPECT_EQ(step.change, kScissorHandsBox);

        // The old nState goes in again, not step.nNextState: that is now kRedrawHands, which an
        // update leaves alone, so the count would never reach 101.
        step = TakeUpdateStep(nState, nCounter);
        EXPECT_EQ(nCounter, 0u);
        EXPECT_EQ(step.nNextState, kRedrawFull);
        EXPECT_EQ(step.change, kScissorOff);
    }
}

// Runs the cycle as the shell does (Update before every fifth Draw) and records the states drawn.
std::vector<int32_t> RunFrames(bool bBufferKept, int nFrames, uint32_t& nCounter)
{
    // The caller owns the counter and must zero it before each run, as it carries on from whatever
    // value it holds.
    int32_t nState = kRedrawFull;
    std::vector<int32_t> drawn;
    for (int nFrame = 1; nFrame <= nFrames; ++nFrame) {
        if (nFrame % 5 == 0)
            nState = TakeUpdateStep(nState, nCounter).nNextState;
        // Recorded after the update and before the draw step moves on, so entry i is the state
        // that frame i + 1 draws.
        drawn.push_back(nState);
        nState = TakeDrawStep(nState, bBufferKept, nCounter).nNextState;
    }
    return drawn;
}

TEST(RedrawCycle, RunsOfFiveAndFullRedrawPeriod)
{
    // With the buffer kept, five frames add 2 to the counter (one update, one hands draw); without
    // it they add 3, as the Back state draws and counts too.
    uint32_t nCounter = 0;
    std::vector<int32_t> kept = RunFrames(true, 10, nCounter);
    EXPECT_EQ(kept, (std::vector<int32_t>{0, 4, 4, 4, 2, 4, 4, 4, 4, 2}));
    nCounter = 0;
    std::vector<int32_t> swapped = RunFrames(false, 10, nCounter);
    EXPECT_EQ(swapped, (std::vector<int32_t>{0, 1, 4, 4, 2, 3, 4, 4, 4, 2}));

    // Once under way, full redraws come every 255 frames (buffer kept) or 170 (not kept).
    for (bool bKept : {true, false}) {
        // After a full redraw the k-th update brings the counter to 2k (kept) or 3k (not kept).
        // The first value above 100 is 102 in both cases, at k = 51 or 34, and at five frames per
        // update that is 255 or 170 frames.
        nCounter = 0;
        const std::vector<int32_t> states = RunFrames(bKept, 2000, nCounter);
        std::vector<size_t> fulls;
        // The run's opening full redraw at index 0 is skipped: the first update follows it after
        // four frames, not five, so its gap is one frame short.
        for (size_t i = 1; i < states.size(); ++i) {
            if (states[i] == kRedrawFull)
                fulls.push_back(i);
        }
        ASSERT_GE(fulls.size(), 3u);
        EXPECT_EQ(fulls[2] - fulls[1], bKept ? 255u : 170u);
    }
}

TEST(RedrawCycle, BoxesInPixels)
{
    struct BoxCase {
        ScissorBox box;
        int32_t nWidth, nHeight;
        ScissorBox expected;
    };
    // Fractions are dropped, not rounded: scaling the first row's result from 1024 by 768 to 152
    // by 112 gives 64.1, 2.3, 23.75 and 23.3, hence 64, 2, 23, 23. At 1 by 1 each number falls
    // below one pixel and the box is empty.
    const BoxCase aCases[] = {
        {kBirdClockBoxes.swing, 1024, 768, {432, 16, 160, 160}},
        {kBirdClockBoxes.hands, 1024, 768, {432, 16, 160, 544}},
        {kAlarmClockBoxes.swing, 1024, 768, {403, 369, 198, 160}},
        {kBirdClockBoxes.swing, 152, 112, {64, 2, 23, 23}},
        {kWestminsterBoxes.hands, 152, 112, {61, 18, 28, 70}},
        {kBirdClockBoxes.swing, 1, 1, {0, 0, 0, 0}},
    };
    for (const BoxCase& c : aCases) {
        const ScissorBox pixels = BoxToPixels(c.box, c.nWidth, c.nHeight);
        EXPECT_EQ(pixels.nX, c.expected.nX);
        EXPECT_EQ(pixels.nY, c.expected.nY);
        EXPECT_EQ(pixels.nWidth, c.expected.nWidth);
        EXPECT_EQ(pixels.nHeight, c.expected.nHeight);
    }
}

} // namespace
