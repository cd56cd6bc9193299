// A clock model that records what the shell does with it, linked in place of the real factory.
#pragma once
#include "clocks/Clock.h"

#include <string>
#include <vector>

struct ShellCall {
    char cKind;      // 'I' Init, 'U' Update, 'D' Draw
    float fSeconds;  // Draw's elapsed seconds
};

// The buffer flag of a model that the shell has not yet probed for.
constexpr int32_t kBufferNotProbed = -1;

class CRecordingClock : public CClock {
public:
    CRecordingClock() : CClock(RedrawBoxes{}) {} // it draws nothing: no boxes to redraw
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float) override {}
    ~CRecordingClock() override;

    // What the shell had set when Init ran.
    bool m_bInitSawTicTac = false;
    int32_t m_nInitSawBufferKept = kBufferNotProbed;
};

extern std::vector<ShellCall> g_shellCalls;
extern int g_nRecordingClocksAlive;
extern bool g_bRecordingInitSucceeds; // what Init returns
// Clock index whose allocation "fails" (the factory returns nullptr).
constexpr int32_t kClockFailingAllocation = 2;

// The calls as a string of kinds, e.g. "IDDDDUD".
std::string CallKinds();
