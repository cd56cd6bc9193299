// Clock 1, the Westminster wall clock: a walnut case whose glass window shows a pendulum with a
// reflecting bob swinging once per second, two hands over the dial, ticks in step with the
// pendulum, and the Westminster quarters, half-hour and full-hour chimes with the hour strikes.
#pragma once
#include "clocks/Clock.h"
#include "clocks/hand_angles.h"

class CClockWestminster : public CClock {
public:
    CClockWestminster();
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    // The five display lists, numbered from m_nListBase.
    enum List : uint32_t { kListRod, kListBob, kListCase, kListHourHand, kListMinuteHand, kListCount };
    // The pendulum turns about (320, 165), at most 4 degrees each way, and its reflection slides
    // across the bob by up to 0.02 of the texture; both hands turn about (319, 162).
    static constexpr PendulumLayout kPendulum = {320.0f, 165.0f, 4.0};
    static constexpr float kReflectionShift = 0.02f;
    static constexpr HandsLayout kHands = {319.0f, 162.0f, 319.0f, 162.0f, kOffsetHandPointsRight, kListHourHand,
                                           kListMinuteHand};

    uint32_t m_nCaseTexture = 0;      // image 134, the case
    uint32_t m_nBobTexture = 0;       // image 131, the reflection on the bob
    uint32_t m_nHandTexture = 0;      // image 132, both hands
    uint32_t m_nMaskTexture = 0;      // image 133, white where the glass window is
    // The pictures above, in the order Init loads them.
    static const Picture<CClockWestminster> kPictures[4];
    std::atomic<bool> m_bChiming{false}; // a chime task is playing: no ticks
};

// The body of the chime thread: the chime of the snapshot that started it, sound after sound.
void WestminsterChimeTask(void* pModel);
