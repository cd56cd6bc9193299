// Frames that would change no pixel: a model tells, before drawing, whether its next frame would
// draw exactly what the screen already shows, so that the frame loop can leave it out (no drawing,
// no swap) while sounds and Update go on. Pure logic over what a frame's picture depends on.
#pragma once
#include <cstdint>

// Everything a model's picture depends on besides the redraw state: the motion (a pendulum's
// swing or the alarm clock's head angle, exactly as drawn), the time snapshot and the bird.
struct FrameInputs {
    float fMotion = 0.0f;
    int32_t nHour = 0;
    int32_t nMinute = 0;
    int32_t nSecond = 0;
    bool bBirdOut = false;
};

bool operator==(const FrameInputs& a, const FrameInputs& b);

// What the screen shows, as the frames drawn so far left it.
struct DrawnFrames {
    bool bAny = false;      // a frame has been drawn since the model's Init
    FrameInputs last;       // the last frame drawn: every frame redraws at least the swing box
    FrameInputs lastHands;  // the last frame drawn in a full or hands state, which drew the hands box whole
};

// Notes a frame drawn in a state with those inputs.
void NoteDrawnFrame(DrawnFrames& drawn, int32_t nState, const FrameInputs& inputs);

// Whether a frame in this state with these inputs would change no pixel of what the screen shows.
// Full redraws and the frames that bring the other buffer up to date are never left out; a swing
// frame is when the last frame drew the same; a hands frame when the hands box was last drawn
// whole with the same inputs and the frames since drew the same too. A frame left out takes no
// draw step: the cycle stays in its state until a frame is drawn in it.
bool FrameChangesNothing(const DrawnFrames& drawn, int32_t nState, const FrameInputs& inputs);
