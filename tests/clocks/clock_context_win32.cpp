// The clock tests' context on Windows: the tests' WGL window (win_test_util.h).
#include "clock_context.h"

#include "win_test_util.h"

struct ClockContext::Window {
    GLTestWindow window;
};

bool ClockContext::Create(int nWidth, int nHeight)
{
    Destroy();
    m_pWindow = new Window();
    if (m_pWindow->window.Create(nWidth, nHeight))
        return true;
    Destroy();
    return false;
}

void ClockContext::Destroy()
{
    if (!m_pWindow)
        return;
    m_pWindow->window.Destroy();
    delete m_pWindow;
    m_pWindow = nullptr;
}
