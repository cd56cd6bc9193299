// The saver window's OpenGL state, design view and buffer probe, for every platform.
#include "shell/gl_view.h"

#include "gl_api.h"
#include "shell/frame_logic.h"

// Prepares the context, fits the design view to a rectangle, and tests what a swap does to the
// back buffer. SetClockView has to run before the probe, which draws in design units and finds its
// pixel from the current viewport.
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

void SetClockView(CClock& clock, const ViewRect& view)
{
    const int nHeight = view.nHeight == 0 ? 1 : view.nHeight;
    glViewport(view.nX, view.nY, view.nWidth, nHeight);
    clock.m_nViewX = view.nX;
    clock.m_nViewY = view.nY;
    clock.m_nViewHeight = nHeight;
    clock.m_nViewWidth = view.nWidth;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is 480 and top is 0, so y grows downwards and (0, 0) is the top-left corner.
    gluOrtho2D(0.0, 640.0, 480.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool ProbeSwapKeepsFrame(SwapFunction pfnSwap, void* pContext)
{
    // This black frame makes the outcomes differ: if the swap exchanges two buffers, the later
    // read finds black, not the triangle.
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    pfnSwap(pContext);

    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3bv(reinterpret_cast<const GLbyte*>(kProbeColour));
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, 5.0f);
    glVertex2f(5.0f, 0.0f);
    glEnd();
    glPopAttrib();
    glFlush();
    pfnSwap(pContext);

    GLfloat afViewport[4];
    glGetFloatv(GL_VIEWPORT, afViewport);
    const GLint nX = static_cast<GLint>(afViewport[0]) + 1;
    // Window rows count from the bottom: a 640 by 480 viewport at (0, 0) gives pixel (1, 479), in
    // the top row and inside the triangle.
    const GLint nY = static_cast<GLint>(afViewport[1] + afViewport[3]) - 1;
    signed char abRead[3] = {};
    glReadPixels(nX, nY, 1, 1, GL_RGB, GL_BYTE, abRead);
    return ProbeColourMatches(abRead);
}
