// The partial-redraw cycle: which part of the picture a frame redraws, as pure logic.
// A model redraws the whole window now and then, the hands box after each time snapshot and
// only the swing box on every other frame. When a buffer swap does not keep the back buffer,
// full and hands redraws are done twice so that both buffers receive them.
#pragma once
#include <cstdint>

enum RedrawState : int32_t {
    kRedrawFull = 0,
    kRedrawFullBack = 1,
    kRedrawHands = 2,
    kRedrawHandsBack = 3,
    kRedrawSwing = 4,
};

// How far a frame's picture reaches, from the least to the most: the swing box lies inside the
// hands box, which lies inside the whole view.
enum RedrawReach : int32_t {
    kReachSwing = 0,
    kReachHands = 1,
    kReachWhole = 2,
};

// How far a frame in this state redraws the picture, and how far it changes it: a frame that
// brings the other buffer up to date changes no more than the swing box since the frame before.
RedrawReach RedrawReachOf(int32_t nState);
RedrawReach ChangeReachOf(int32_t nState);

// A box on the 640 by 480 scale of the window, with OpenGL's origin (bottom left, y up).
struct ScissorBox {
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
};

// The four arguments of glScissor for a box in a window of the given size in pixels.
ScissorBox BoxToPixels(const ScissorBox& box, int32_t nViewWidth, int32_t nViewHeight);

// What a step does to the scissor test.
enum ScissorChange {
    kScissorUnchanged,
    kScissorOff,
    kScissorSwingBox,
    kScissorHandsBox,
};

struct RedrawStep {
    int32_t nNextState;   // the state the model is in after the step
    ScissorChange change; // what to do to the scissor test
};

// The draw step, taken at the end of Draw: counts frames drawn in states 0 to 3.
RedrawStep TakeDrawStep(int32_t nState, bool bBufferKept, uint32_t& nCounter);

// The update step, taken at the end of Update: the counter passing 100 gives a full redraw.
RedrawStep TakeUpdateStep(int32_t nState, uint32_t& nCounter);

// The boxes of one model.
struct RedrawBoxes {
    ScissorBox swing;
    ScissorBox hands;
};

extern const RedrawBoxes kBirdClockBoxes;
extern const RedrawBoxes kWestminsterBoxes;
extern const RedrawBoxes kAlarmClockBoxes;
