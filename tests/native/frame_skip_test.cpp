// Which frames change no pixel of the screen: by redraw state, by what was drawn last and by
// what the hands box was last drawn whole with.
#include "clocks/frame_skip.h"
#include "clocks/redraw_cycle.h"

#include <gtest/gtest.h>

namespace {

// The baseline that the cases vary. Its motion of 0.5 is exact in binary, so With(0.5f) compares
// equal to it without a tolerance.
const FrameInputs kA = {0.5f, 10, 8, 30, false};

FrameInputs With(float fMotion, int32_t nSecond = 30, bool bBirdOut = false)
{
    // Fields without a parameter keep kA's values, so a test that needs another hour or minute has
    // to change a copy of kA itself.
    FrameInputs inputs = kA;
    inputs.fMotion = fMotion;
    inputs.nSecond = nSecond;
    inputs.bBirdOut = bBirdOut;
    return inputs;
}

TEST(FrameSkip, InputsAreEqualOnlyWhenEveryFieldIs)
{
    EXPECT_TRUE(kA == With(0.5f));
    // Neighbouring floats near 0.5 lie about 0.00000006 apart, so 0.50001 is a different value and
    // the motion must be compared exactly.
    EXPECT_FALSE(kA == With(0.50001f));
    EXPECT_FALSE(kA == With(0.5f, 31));
    EXPECT_FALSE(kA == With(0.5f, 30, true));
    FrameInputs other = kA;
    other.nMinute = 9;
    EXPECT_FALSE(kA == other);
    // Back to the baseline first; with the minute still at 9 the next check would pass whatever
    // the hour did.
    other = kA;
    other.nHour = 22;
    EXPECT_FALSE(kA == other);
}

TEST(FrameSkip, ByStateAndWhatWasDrawn)
{
    // The frames drawn so far: none, or a hands frame with kA and then a swing frame.
    DrawnFrames none;
    DrawnFrames handsThenSwing;
    NoteDrawnFrame(handsThenSwing, kRedrawHands, kA);
    NoteDrawnFrame(handsThenSwing, kRedrawSwing, With(-0.5f));
    // Copied before the third frame to keep both histories: handsThenSwing ends with last at -0.5
    // and lastHands at kA, the copy with kA in both.
    DrawnFrames handsThenSwingBack = handsThenSwing;
    NoteDrawnFrame(handsThenSwingBack, kRedrawSwing, kA);
    DrawnFrames full;
    NoteDrawnFrame(full, kRedrawFull, kA);

    // A swing frame needs a match with the last frame only, a hands frame with both records: after
    // handsThenSwing, kA fails on last and -0.5 fails on lastHands. The full and back-buffer rows
    // expect false even with equal inputs.
    const struct {
        const char* pszRow;
        const DrawnFrames& drawn;
        int32_t nState;
        FrameInputs inputs;
        bool bUnchanged;
    } kCases[] = {
        {"nothing drawn yet", none, kRedrawSwing, FrameInputs(), false},
        {"full redraw, same inputs", full, kRedrawFull, kA, false},
        {"full redraw for the back buffer, same inputs", full, kRedrawFullBack, kA, false},
        {"hands for the back buffer, same inputs", full, kRedrawHandsBack, kA, false},
        {"swing, same as the last frame", full, kRedrawSwing, kA, true},
        {"swing, the motion moved", full, kRedrawSwing, With(0.25f), false},
        {"swing, a new second", full, kRedrawSwing, With(0.5f, 31), false},
        {"swing, same as the last of several", handsThenSwing, kRedrawSwing, With(-0.5f), true},
        {"swing, same as the hands frame but not the last", handsThenSwing, kRedrawSwing, kA, false},
        {"hands, same as after a full redraw", full, kRedrawHands, kA, true},
        {"hands, the last frame drew other inputs", handsThenSwing, kRedrawHands, kA, false},
        {"hands, the hands box drew other inputs", handsThenSwing, kRedrawHands, With(-0.5f), false},
        {"hands, the swing box came back to the hands box's inputs", handsThenSwingBack, kRedrawHands, kA, true},
        {"hands, the bird came out", full, kRedrawHands, With(0.5f, 30, true), false},
        {"hands, a new second", full, kRedrawHands, With(0.5f, 31), false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(FrameChangesNothing(c.drawn, c.nState, c.inputs), c.bUnchanged) << c.pszRow;
}

TEST(FrameSkip, OnlyFramesInAFullOrHandsStateDrawTheHandsBoxWhole)
{
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands, kRedrawHandsBack, kRedrawSwing}) {
        DrawnFrames drawn;
        // Sets both records to a motion of 0.1, so a later match with kA can only come from the
        // second call.
        NoteDrawnFrame(drawn, kRedrawFull, With(0.1f));
        NoteDrawnFrame(drawn, nState, kA);
        EXPECT_TRUE(drawn.last == kA) << "state " << nState;
        EXPECT_EQ(drawn.lastHands == kA, nState != kRedrawSwing) << "state " << nState;
    }
}

} // namespace
