// The Westminster model (snapshot, redraw cycle and banner so far).
#include "clocks/ClockWestminster.h"

#include <windows.h>
#include <GL/gl.h>

uint32_t g_nWestminsterRedrawCount = 0;

bool CClockWestminster::Init()
{
    m_bChiming.store(false, std::memory_order_relaxed);
    if (!BuildBanner())
        return false;
    m_nRedrawState = kRedrawFull;
    return true;
}

void CClockWestminster::Draw(float)
{
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_nRedrawState == kRedrawFull || m_nRedrawState == kRedrawFullBack)
        glCallList(m_nBannerList);
    ApplyRedrawStep(TakeDrawStep(m_nRedrawState, m_bBufferKept != 0, g_nWestminsterRedrawCount),
                    kWestminsterBoxes, m_nRedrawState);
}

void CClockWestminster::Update()
{
    TakeSnapshot();
    ApplyRedrawStep(TakeUpdateStep(m_nRedrawState, g_nWestminsterRedrawCount), kWestminsterBoxes,
                    m_nRedrawState);
}
