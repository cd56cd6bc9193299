// Clock 0, the carved bird clock: a pendulum swinging once per second below the case, two hands
// over the dial, and a bird that comes out of its door to call the hours and half-hours.
#pragma once
#include "clocks/Clock.h"
#include "clocks/tick_detector.h"

class CClockVantrel : public CClock {
public:
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    uint32_t m_nCaseTexture = 0;       // image 100, the clock on black
    uint32_t m_nMaskTexture = 0;       // image 107, black under the case, white around it
    uint32_t m_nBirdTexture = 0;       // image 101, the bird in its open door
    uint32_t m_nPendulumTexture = 0;   // image 102, rod and leaf
    uint32_t m_nMinuteHandTexture = 0; // image 103
    uint32_t m_nHourHandTexture = 0;   // image 104
    uint32_t m_nCapTexture = 0;        // image 105, over the hands' pivot
    uint32_t m_nListBase = 0;          // first of six display lists
    std::atomic<bool> m_bBirdOut{false}; // a call is in progress: bird shown, no ticks

private:
    // The tic and tac due at fSeconds, unless a call or chime holds them back or it is quiet.
    void PlayTicks(float fSeconds);
};

// The body of the call thread: the door, the calls, the door closing.
void BirdCallTask(void* pModel);

extern uint32_t g_nBirdRedrawCount;
extern TickDetector g_birdTicks; // the bird clock's previous tick fraction
