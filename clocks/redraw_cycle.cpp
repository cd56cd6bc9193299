// The partial-redraw cycle's steps and boxes.
#include "clocks/redraw_cycle.h"

// Steps a redraw state between frames and hands back the scissor change for the caller to apply.
// Draw steps narrow the area from whole view or hands box down to the swing box, and update steps
// widen it again. Both advance one counter, which the caller owns and must pass to each.
const RedrawBoxes kBirdClockBoxes = {{270, 10, 100, 100}, {270, 10, 100, 340}};
const RedrawBoxes kWestminsterBoxes = {{270, 80, 100, 140}, {260, 80, 120, 300}};
const RedrawBoxes kAlarmClockBoxes = {{252, 231, 124, 100}, {180, 80, 270, 270}};

// In a view 1000 wide, x 270 gives 270 * 1000 / 640 = 421; dividing first would give 0.
ScissorBox BoxToPixels(const ScissorBox& box, int32_t nViewWidth, int32_t nViewHeight)
{
    // Product first, then a truncating division, each argument on its own.
    return {nViewWidth * box.nX / 640, nViewHeight * box.nY / 480, nViewWidth * box.nWidth / 640,
            nViewHeight * box.nHeight / 480};
}

RedrawStep TakeDrawStep(int32_t nState, bool bBufferKept, uint32_t& nCounter)
{
    switch (nState) {
    case kRedrawFull:
        ++nCounter;
        // The scissor stays as it is, so the second frame covers the same area in the other
        // buffer.
        if (!bBufferKept)
            return {kRedrawFullBack, kScissorUnchanged};
        return {kRedrawSwing, kScissorSwingBox};
    case kRedrawHands:
        ++nCounter;
        if (!bBufferKept)
            return {kRedrawHandsBack, kScissorUnchanged};
        return {kRedrawSwing, kScissorSwingBox};
    case kRedrawFullBack:
    case kRedrawHandsBack:
        ++nCounter;
        return {kRedrawSwing, kScissorSwingBox};
    default:
        // Swing frames leave the counter alone, so frame rate doesn't hasten the full redraw.
        return {nState, kScissorUnchanged};
    }
}

RedrawStep TakeUpdateStep(int32_t nState, uint32_t& nCounter)
{
    // In states 0 to 2 the next frame draws the hands from the newest snapshot anyway.
    if (nState != kRedrawHandsBack && nState != kRedrawSwing)
        return {nState, kScissorUnchanged};
    ++nCounter;
    // With kept buffers an update and its hands frame add two, so the 51st update reaches 102 and
    // resets.
    if (nCounter > 100u) {
        nCounter = 0;
        return {kRedrawFull, kScissorOff};
    }
    return {kRedrawHands, kScissorHandsBox};
}

RedrawReach RedrawReachOf(int32_t nState)
{
    switch (nState) {
    case kRedrawFull:
    case kRedrawFullBack:
        return kReachWhole;
    case kRedrawHands:
    case kRedrawHandsBack:
        return kReachHands;
    default:
        return kReachSwing;
    }
}

RedrawReach ChangeReachOf(int32_t nState)
{
    switch (nState) {
    case kRedrawFull:
        return kReachWhole;
    case kRedrawHands:
        return kReachHands;
    default:
        return kReachSwing;
    }
}
