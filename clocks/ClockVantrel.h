// Clock 0, the carved bird clock: a pendulum swinging once per second below the case, two hands
// over the dial, and a bird that comes out of its door to call the hours and half-hours.
#pragma once
#include "clocks/Clock.h"
#include "clocks/hand_angles.h"

class CClockVantrel : public CClock {
public:
    CClockVantrel();
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    // The six display lists, numbered from m_nListBase.
    enum List : uint32_t { kListCase, kListPendulum, kListBird, kListHourHand, kListMinuteHand, kListCap, kListCount };
    // The pendulum turns about (320, 320), at most 12 degrees each way; both hands about (323, 235).
    static constexpr PendulumLayout kPendulum = {320.0f, 320.0f, 12.0};
    static constexpr HandsLayout kHands = {323.0f, 235.0f, 323.0f, 235.0f, kOffsetHandPointsLeft, kListHourHand,
                                           kListMinuteHand};

    uint32_t m_nCaseTexture = 0;       // image 100, the clock on black
    uint32_t m_nMaskTexture = 0;       // image 107, black under the case, white around it
    uint32_t m_nBirdTexture = 0;       // image 101, the bird in its open door
    uint32_t m_nPendulumTexture = 0;   // image 102, rod and leaf
    uint32_t m_nMinuteHandTexture = 0; // image 103
    uint32_t m_nHourHandTexture = 0;   // image 104
    uint32_t m_nCapTexture = 0;        // image 105, over the hands' pivot, always at the catalogue's size
    // The pictures above, in the order Init loads them.
    static const Picture<CClockVantrel> kPictures[7];
    std::atomic<bool> m_bBirdOut{false}; // a call is in progress: bird shown, no ticks
};

// The body of the call thread: the door, the calls, the door closing.
void BirdCallTask(void* pModel);
