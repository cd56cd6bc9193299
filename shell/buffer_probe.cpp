// The buffer probe of the saver window, for every platform.
#include "shell/buffer_probe.h"

#include "gl_api.h"
#include "shell/frame_logic.h"

// Gives the two buffers different content, black and then a coloured corner, so that one pixel
// read after the second swap tells whether the back buffer still holds the newest frame. The
// design projection must already be set, with the modelview matrix current.
bool ProbeSwapKeepsFrame(SwapFunction pfnSwap, void* pContext)
{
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
    const GLint nY = static_cast<GLint>(afViewport[1] + afViewport[3]) - 1;
    signed char abRead[3] = {};
    glReadPixels(nX, nY, 1, 1, GL_RGB, GL_BYTE, abRead);
    return ProbeColourMatches(abRead);
}
