// Clock 1, the Westminster wall clock: a walnut case whose glass window shows a pendulum with a
// reflecting bob swinging once per second, two hands over the dial, ticks in step with the
// pendulum, and the Westminster quarters, half-hour and full-hour chimes with the hour strikes.
#pragma once
#include "clocks/Clock.h"
#include "clocks/tick_detector.h"

class CClockWestminster : public CClock {
public:
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    uint32_t m_nCaseTexture = 0;      // image 134, the case
    uint32_t m_nBobTexture = 0;       // image 131, the reflection on the bob
    uint32_t m_nHandTexture = 0;      // image 132, both hands
    uint32_t m_nMaskTexture = 0;      // image 133, white where the glass window is
    uint32_t m_nListBase = 0;         // first of five display lists
    std::atomic<bool> m_bChiming{false}; // a chime task is playing: no ticks

private:
    // The tic and tac due at fSeconds, unless a call or chime holds them back or it is quiet.
    void PlayTicks(float fSeconds);
};

// The body of the chime thread: the chime of the snapshot that started it, sound after sound.
void WestminsterChimeTask(void* pModel);

extern uint32_t g_nWestminsterRedrawCount;
extern TickDetector g_westminsterTicks; // the Westminster clock's previous tick fraction
