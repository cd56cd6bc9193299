// Which frames would change no pixel of the screen.
#include "clocks/frame_skip.h"

#include "clocks/redraw_cycle.h"

bool operator==(const FrameInputs& a, const FrameInputs& b)
{
    // The motion compares as the bits drawn: equal floats are equal angles.
    return a.fMotion == b.fMotion && a.nHour == b.nHour && a.nMinute == b.nMinute && a.nSecond == b.nSecond &&
           a.bBirdOut == b.bBirdOut;
}

void NoteDrawnFrame(DrawnFrames& drawn, int32_t nState, const FrameInputs& inputs)
{
    drawn.bAny = true;
    drawn.last = inputs;
    if (nState != kRedrawSwing)
        drawn.lastHands = inputs;
}

bool FrameChangesNothing(const DrawnFrames& drawn, int32_t nState, const FrameInputs& inputs)
{
    if (!drawn.bAny)
        return false;
    switch (nState) {
    case kRedrawSwing:
        return inputs == drawn.last;
    case kRedrawHands:
        return inputs == drawn.last && inputs == drawn.lastHands;
    default:
        return false;
    }
}
