// Clock 2, the cartoon alarm clock: twin bells, our mouse on the dial with his arms as the
// hands, his head rocking from side to side four times a second to a looping tick. It has no
// chimes and never shows the sponsor banner.
#pragma once
#include "clocks/Clock.h"

class CClockMickey : public CClock {
public:
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;
    FrameInputs FrameInputsAt(float fSeconds) const override;
    void SkipFrame(float fSeconds) override;

    uint32_t m_nClockTexture = 0;      // image 147, the alarm clock with its dial
    uint32_t m_nHourHandTexture = 0;   // image 145, the short arm, along +x from its ring
    uint32_t m_nMinuteHandTexture = 0; // image 146, the long arm, along +x from its ring
    uint32_t m_nHeadTexture = 0;       // image 144, the head
    uint32_t m_nListBase = 0;          // first of four display lists: clock, hour, minute, head
    bool m_bLooping = false;           // the ticking loop plays
    bool m_bInitDone = false;          // Init has run: Update starts and stops the loop from now on

private:
    // Starts the ticking loop when it is wanted and not playing, stops it in the quiet time.
    void KeepLoopInStep();
};

extern uint32_t g_nMickeyRedrawCount;
