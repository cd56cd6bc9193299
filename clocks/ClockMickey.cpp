// The alarm clock model (snapshot and redraw cycle so far).
#include "clocks/ClockMickey.h"

#include <windows.h>
#include <GL/gl.h>

uint32_t g_nMickeyRedrawCount = 0;

bool CClockMickey::Init()
{
    if (!BuildBanner())
        return false;
    m_nRedrawState = kRedrawFull;
    return true;
}

void CClockMickey::Draw(float)
{
    glClear(GL_COLOR_BUFFER_BIT);
    ApplyRedrawStep(TakeDrawStep(m_nRedrawState, m_bBufferKept != 0, g_nMickeyRedrawCount),
                    kAlarmClockBoxes, m_nRedrawState);
}

void CClockMickey::Update()
{
    TakeSnapshot();
    ApplyRedrawStep(TakeUpdateStep(m_nRedrawState, g_nMickeyRedrawCount), kAlarmClockBoxes,
                    m_nRedrawState);
}
