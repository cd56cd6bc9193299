// The frame loop that every platform's shell drives: the start-up on the first ticks (the buffer
// probe, then the settings copied into the model and its Init), then one frame a tick with
// Update on every fifth; each frame left out when it would change no pixel, or drawn in the
// views, with the pixel shift's moves and the copies to the other monitors, repainting as much
// as the back buffer's age asks. A host gives it the swap, its clock, its settings and the
// buffer's age where the platform reports one; nothing here names a platform.
#pragma once
#include "clocks/Clock.h"
#include "settings/settings_codec.h"
#include "shell/night_dim.h"
#include "shell/pixel_shift.h"
#include "shell/swap_chain.h"
#include "shell/view_layout.h"

#include <cstdint>
#include <vector>

// What a platform gives the frame loop.
class FrameHost {
public:
    // Shows the back buffer (the loop has flushed it).
    virtual void SwapBuffers() = 0;
    // The frame clock: a count that grows with time, and its seconds per count (0 when the
    // platform has none: every frame is then drawn at 0 seconds).
    virtual int64_t ReadCounter() = 0;
    virtual float SecondsPerCount() = 0;
    // The settings that the model starts with, read as Init is about to run.
    virtual void ReadSettings(ClockSettings& settings) = 0;
    // How old the back buffer is (swap_chain.h), where the platform reports it; kAgeUnknown
    // where it does not, and the loop then learns the age itself.
    virtual int32_t BackBufferAge() = 0;

protected:
    ~FrameHost() = default;
};

// The loop's state, one for the process. The Windows shell names its fields as its globals.
struct FrameLoop {
    CClock* pClock = nullptr;          // the one clock model, owned by the host
    int32_t nStartupPhase = 0;         // 0 probe, 1 Init, 2 frames
    bool bClockStarted = false;        // the model's Init succeeded: frames update and draw it
    int32_t nFramesSinceUpdate = 0;    // frames since the last Update, 0 to 4
    int64_t nCounterStart = 0;         // the frame clock's count when it started
    int64_t nCounterNow = 0;           // its count at the current frame
    float fSecondsPerCount = 0.0f;     // from the host when the frame clock starts
    std::vector<ViewRect> views;       // the design views; the model draws in the first
    bool bPixelShift = false;          // the picture follows the pixel shift's path
    PixelShift pixelShift = {0, 0};    // where the pixel shift has moved the picture
    bool bSkipUnchangedFrames = true;  // frames that would change no pixel are left out
    NightDim night;                    // how dim the picture is, from the settings and the time
    DamageHistory damage;              // what the frames swapped changed
    ChainWatch chain;                  // the age learned from the buffers' marks
    uint32_t nFrameSerial = 0;         // frames swapped since the model started
    bool bMarksReadable = false;       // the context has the alpha bits that hold the marks
};

// One timer tick: a start-up step or a frame.
void TickFrameLoop(FrameLoop& loop, FrameHost& host);

// The start-up steps, which TickFrameLoop runs in turn.
void RunProbePhase(FrameLoop& loop, FrameHost& host);
void RunInitPhase(FrameLoop& loop, FrameHost& host);
// One frame: left out, or drawn and swapped.
void RunFrame(FrameLoop& loop, FrameHost& host);

// The views of the window changed (or are laid out for the first time): the model draws in the
// first, the picture starts unshifted and the next frame redraws it whole.
void ChangeViews(FrameLoop& loop, std::vector<ViewRect> views);
// Moves the picture to the pixel shift's place at the local time, when the switch is on; a move
// makes the next frame a whole redraw.
void FollowPixelShift(FrameLoop& loop);
// The pixel shift and night mode's step (at the frame clock's seconds) both, on one reading of
// the local time: what each Update brings. A move or a step makes the next frame a whole redraw.
void FollowLocalTime(FrameLoop& loop);

// The seconds of the frame clock now, which become the current frame's.
float ReadFrameSeconds(FrameLoop& loop, FrameHost& host);
// The model's Draw in the main view at these seconds, from the identity, and the other views
// brought up to date; what spills past the view of a whole picture shifted is cleared.
void DrawViews(FrameLoop& loop, float fSeconds);
