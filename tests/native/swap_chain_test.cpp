// The swap chain's damage history, the buffers' marks and the chain check's cadence.
#include "shell/swap_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the repaint table: the swapped changes are replayed into a history of its own, then a
// buffer of the given age asks what it must redraw.
struct RepaintCase {
    const char* pszName;
    std::vector<RedrawReach> swapped; // the changes of the frames swapped, oldest first
    // Age 1 is the buffer swapped last. Age n has missed the n - 1 changes after its own frame,
    // and that frame must itself be among the known swaps, so n swaps are needed or the answer is
    // whole.
    int32_t nAge;
    // Not in the history yet when the question is asked; it counts on top of the missed changes.
    RedrawReach change;
    RedrawReach repaint;
};

TEST(SwapChain, RepaintCoversEveryChangeSinceTheBuffersFrame)
{
    // The widest missed change wins. With swing, hands, swing at age 3 the last two count, giving
    // hands; with hands, swing at age 2 the hands frame is the buffer's own, so swing is enough.
    const RepaintCase aCases[] = {
        {"kept: its own change only", {kReachWhole, kReachHands}, 1, kReachSwing, kReachSwing},
        {"kept, with no history at all", {}, 1, kReachSwing, kReachWhole},
        {"exchanged: the frame before's hands", {kReachSwing, kReachHands}, 2, kReachSwing, kReachHands},
        {"exchanged: hands two frames back are in it", {kReachHands, kReachSwing}, 2, kReachSwing, kReachSwing},
        {"three buffers: hands two frames back", {kReachSwing, kReachHands, kReachSwing}, 3, kReachSwing, kReachHands},
        {"three buffers: a whole change", {kReachWhole, kReachSwing}, 3, kReachSwing, kReachWhole},
        {"four buffers: hands three back", {kReachSwing, kReachHands, kReachSwing, kReachSwing}, 4, kReachSwing, kReachHands},
        {"four buffers: hands four back are in it",
         {kReachHands, kReachSwing, kReachSwing, kReachSwing}, 4, kReachSwing, kReachSwing},
        {"four buffers: the buffer's own frame is the oldest known", {kReachSwing, kReachSwing, kReachSwing}, 4,
         kReachSwing, kReachWhole},
        {"its own change beats older ones", {kReachSwing, kReachSwing}, 3, kReachWhole, kReachWhole},
        {"unknown age", {kReachSwing, kReachSwing, kReachSwing, kReachSwing}, kAgeUnknown, kReachSwing, kReachWhole},
        {"older than the history", {kReachSwing, kReachSwing, kReachSwing, kReachSwing}, kDamageFrames + 2,
         kReachSwing, kReachWhole},
        {"as old as the history reaches", {kReachSwing, kReachSwing, kReachSwing, kReachSwing, kReachSwing},
         kDamageFrames + 1, kReachSwing, kReachSwing},
        {"the buffer's own frame is older than the history", {kReachSwing, kReachSwing, kReachSwing, kReachSwing},
         kDamageFrames + 1, kReachSwing, kReachWhole},
        {"more frames to know than were swapped", {kReachSwing}, 3, kReachSwing, kReachWhole},
        {"the oldest change drops out", {kReachWhole, kReachSwing, kReachSwing, kReachSwing, kReachSwing},
         kDamageFrames + 1, kReachSwing, kReachSwing},
    };
    for (const RepaintCase& c : aCases) {
        // Fresh for each row, since swaps left from another row would make unknown frames look
        // known.
        DamageHistory history;
        for (RedrawReach change : c.swapped)
            NoteDamage(history, change);
        EXPECT_EQ(RepaintReach(history, c.nAge, c.change), c.repaint) << c.pszName;
    }
}

TEST(SwapChain, ForgottenDamageRepaintsWholeUntilEveryBufferHasAFrame)
{
    DamageHistory history;
    // Filled first, so that the whole repaint below comes from forgetting and not from a short
    // history.
    for (int i = 0; i < kDamageFrames; ++i)
        NoteDamage(history, kReachSwing);
    ForgetDamage(history);
    EXPECT_EQ(RepaintReach(history, 1, kReachSwing), kReachWhole) << "even a kept buffer holds a frame from before";
    NoteDamage(history, kReachHands);
    EXPECT_EQ(RepaintReach(history, 1, kReachSwing), kReachSwing);
    // Two swaps since the forgetting: age 3 needs three.
    NoteDamage(history, kReachSwing);
    EXPECT_EQ(RepaintReach(history, 3, kReachSwing), kReachWhole) << "three swaps back is from before";
    // The third swap makes the hands frame the buffer's own, leaving two swings to catch up on.
    NoteDamage(history, kReachSwing);
    EXPECT_EQ(RepaintReach(history, 3, kReachSwing), kReachSwing) << "it holds the first frame since, hands and all";
}

TEST(SwapChain, MarksTellTheAge)
{
    // The rows around 256 cross the wrap of the one-byte mark; a mark 255 frames old reads as
    // unknown rather than as an age.
    struct MarkCase {
        uint32_t nSerial;       // the frame about to be drawn
        uint32_t nMarkedSerial; // the frame whose mark the buffer holds; 0: none
        int32_t nAge;
    } aCases[] = {
        {2, 1, 1}, {3, 1, 2}, {10, 7, 3}, {300, 299, 1}, {256, 255, 1}, {257, 255, 2}, {256, 1, kAgeUnknown},
        {5, 0, kAgeUnknown},
    };
    for (const MarkCase& c : aCases) {
        // 0 with 255 beside it passes as a complement pair, so 0 has to mean "no mark" by itself.
        const uint8_t nMark = c.nMarkedSerial == 0 ? 0 : FrameMark(c.nMarkedSerial);
        EXPECT_EQ(AgeFromMark(c.nSerial, nMark, static_cast<uint8_t>(255 - nMark)), c.nAge)
            << "frame " << c.nSerial << " in the buffer of frame " << c.nMarkedSerial;
    }
    // No frame may get 0, the value for no mark; the low byte of 256 is 0.
    for (uint32_t nSerial : {1u, 255u, 256u, 511u})
        EXPECT_NE(FrameMark(nSerial), 0) << nSerial;
    EXPECT_EQ(AgeFromMark(9, FrameMark(7), FrameMark(7)), kAgeUnknown) << "no complement beside the mark";
    EXPECT_EQ(AgeFromMark(9, 255, 255), kAgeUnknown) << "an opaque buffer, as one without an alpha channel reads";
}

TEST(SwapChain, CheckCadence)
{
    ChainWatch watch;
    // An age set without a reading, so a check is still due.
    watch.nAge = 2;
    EXPECT_TRUE(ChainCheckDue(watch, 0.0, 1)) << "the probe's guess is read once";
    EXPECT_FALSE(NoteChainCheck(watch, 0.0, 1, kAgeUnknown)) << "the first reading is no change";
    EXPECT_TRUE(ChainCheckDue(watch, 0.01, 2)) << "every frame while the age is unknown";
    // Checks are now timed from 0.01 s and frame 2: 0.19 s later none is due, 0.25 s later one is.
    EXPECT_FALSE(NoteChainCheck(watch, 0.01, 2, 3)) << "frames drawn while it was unknown were whole";
    EXPECT_FALSE(ChainCheckDue(watch, 0.20, 10));
    EXPECT_TRUE(ChainCheckDue(watch, 0.26, 11));
    EXPECT_TRUE(ChainCheckDue(watch, 0.01, 2 + kChainCheckFrames)) << "no frame clock: by frames";
    EXPECT_TRUE(ChainCheckDue(watch, 0.005, 3)) << "the seconds wrapped";
    // The same age again is no change; only leaving a known age, for another or for unknown,
    // returns true.
    EXPECT_FALSE(NoteChainCheck(watch, 0.3, 12, 3));
    EXPECT_TRUE(NoteChainCheck(watch, 0.6, 40, 1));
    EXPECT_TRUE(NoteChainCheck(watch, 0.9, 60, kAgeUnknown)) << "a known age lost";
}

} // namespace
