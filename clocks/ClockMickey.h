// Clock 2, the cartoon alarm clock. Its drawing and ticking loop come later; for now it keeps
// the time snapshot and the redraw cycle so that the shell can run it.
#pragma once
#include "clocks/Clock.h"

class CClockMickey : public CClock {
public:
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;

    uint32_t m_nClockTexture = 0;      // image 147, the alarm clock
    uint32_t m_nHourHandTexture = 0;   // image 145, the short arm
    uint32_t m_nMinuteHandTexture = 0; // image 146, the long arm
    uint32_t m_nHeadTexture = 0;       // image 144, the head
    uint32_t m_nListBase = 0;          // first of the model's display lists
    int32_t m_nRedrawState = kRedrawFull;
};

extern uint32_t g_nMickeyRedrawCount;
