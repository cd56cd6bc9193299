// Clock 1, the Westminster wall clock. Its drawing and chimes come later; for now it keeps the
// time snapshot and the redraw cycle so that the shell can run it.
#pragma once
#include "clocks/Clock.h"

class CClockWestminster : public CClock {
public:
    bool Init() override;
    void Draw(float fSeconds) override;
    void Update() override;

    uint32_t m_nCaseTexture = 0;      // image 134, the case
    uint32_t m_nBobTexture = 0;       // image 131, the reflection on the bob
    uint32_t m_nHandTexture = 0;      // image 132, both hands
    uint32_t m_nMaskTexture = 0;      // image 133, the glass window's mask
    uint32_t m_nListBase = 0;         // first of the model's display lists
    std::atomic<bool> m_bChiming{false}; // a chime task is playing: no ticks
    int32_t m_nRedrawState = kRedrawFull;
};

extern uint32_t g_nWestminsterRedrawCount;
