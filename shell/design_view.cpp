// The fixed OpenGL state and the design view.
#include "shell/design_view.h"

#include "gl_api.h"

// Sets the state that drawing starts from, maps 640 by 480 units onto a view, and clears what a
// shifted picture spills outside it. The view's rectangle is also copied into the clock, so both
// must change together.
bool InitGLState()
{
    glShadeModel(GL_FLAT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void ApplyDesignView(CClock& clock, const ViewRect& view)
{
    const int nHeight = view.nHeight == 0 ? 1 : view.nHeight;
    glViewport(view.nX, view.nY, view.nWidth, nHeight);
    clock.m_nViewX = view.nX;
    clock.m_nViewY = view.nY;
    clock.m_nViewHeight = nHeight;
    clock.m_nViewWidth = view.nWidth;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 640.0, 480.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ClearPixelShiftSpill(const ViewRect& view, const PixelShift& shift)
{
    const std::vector<ViewRect> strips = PixelShiftSpill(view, shift);
    if (strips.empty())
        return;
    // Saves the scissor box and its enable flag, so the pop restores the state without a scissor
    // test.
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const ViewRect& strip : strips) {
        glScissor(strip.nX, strip.nY, strip.nWidth, strip.nHeight);
        // glClear ignores the viewport but obeys the scissor box, which confines it to the strip.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
}
