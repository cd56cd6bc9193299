// Clock 2, the cartoon alarm clock: twin bells, our mouse on the dial with his arms as the
// hands, his head rocking from side to side four times a second to a looping tick. It has no
// chimes and never shows the sponsor banner.
#pragma once
#include "clocks/Clock.h"
#include "clocks/hand_angles.h"

class CClockMickey : public CClock {
public:
    CClockMickey();
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    // The four display lists, numbered from m_nListBase; each puts the point of its picture that
    // turns (a ring, the head's centre) at the origin.
    enum List : uint32_t { kListClock, kListHourHand, kListMinuteHand, kListHead, kListCount };
    // Everything lies in the clock's frame, (64, -16) from the canvas's: the head turns about
    // (252, 203) in it, the hour arm about (249, 279), the minute arm one unit below.
    static constexpr float kClockX = 64.0f, kClockY = -16.0f;
    static constexpr float kHeadX = 252.0f, kHeadY = 203.0f;
    static constexpr HandsLayout kHands = {249.0f, 279.0f, 249.0f, 280.0f, kOffsetHandPointsRight, kListHourHand,
                                           kListMinuteHand};

    uint32_t m_nClockTexture = 0;      // image 147, the alarm clock with its dial
    uint32_t m_nHourHandTexture = 0;   // image 145, the short arm, along +x from its ring
    uint32_t m_nMinuteHandTexture = 0; // image 146, the long arm, along +x from its ring
    uint32_t m_nHeadTexture = 0;       // image 144, the head
    // The pictures above, in the order Init loads them.
    static const Picture<CClockMickey> kPictures[4];
    bool m_bLooping = false;           // the ticking loop is wanted and has been asked for
    bool m_bInitDone = false;          // Init has run: Update starts and stops the loop from now on

private:
    // Asks for the ticking loop while it is wanted and not playing, stops it in the quiet time.
    void KeepLoopInStep();
};
