// The clock tests' context on Linux: a GLX context on a window of the X display that DISPLAY
// names (make test gives them an Xvfb display with Mesa).
#include "clock_context.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>

struct ClockContext::Window {
    Display* pDisplay = nullptr; // the process's connection (TestDisplay)
    Colormap colormap = 0;
    ::Window window = 0;
    GLXContext context = nullptr;
};

namespace {

// One connection for the whole test program, never closed: an X server resets when its last
// client leaves, and a test opening its window in that moment would find no display.
Display* TestDisplay()
{
    static Display* s_pDisplay = XOpenDisplay(nullptr);
    return s_pDisplay;
}

Bool IsMapNotify(Display*, XEvent* pEvent, XPointer pWindow)
{
    return pEvent->type == MapNotify && pEvent->xmap.window == *reinterpret_cast<::Window*>(pWindow);
}

} // namespace

bool ClockContext::Create(int nWidth, int nHeight)
{
    Destroy();
    m_pWindow = new Window();
    Window& w = *m_pWindow;
    w.pDisplay = TestDisplay();
    if (!w.pDisplay) {
        std::fprintf(stderr, "clock tests: no X display (is DISPLAY set?)\n");
        Destroy();
        return false;
    }
    // As the saver asks on Windows: RGBA with an alpha channel (where the frame loop marks its
    // buffers), double-buffered, no depth buffer.
    int anAttributes[] = {GLX_RGBA,     GLX_DOUBLEBUFFER, GLX_RED_SIZE,   8, GLX_GREEN_SIZE, 8,
                          GLX_BLUE_SIZE, 8,               GLX_ALPHA_SIZE, 8, None};
    const int nScreen = DefaultScreen(w.pDisplay);
    XVisualInfo* pVisual = glXChooseVisual(w.pDisplay, nScreen, anAttributes);
    if (!pVisual) {
        std::fprintf(stderr, "clock tests: no double-buffered RGB visual with GLX\n");
        Destroy();
        return false;
    }
    const ::Window root = RootWindow(w.pDisplay, nScreen);
    w.colormap = XCreateColormap(w.pDisplay, root, pVisual->visual, AllocNone);
    XSetWindowAttributes attributes = {};
    attributes.colormap = w.colormap;
    attributes.background_pixel = BlackPixel(w.pDisplay, nScreen);
    attributes.event_mask = StructureNotifyMask;
    attributes.override_redirect = True; // placed and sized as asked, whatever manages the screen
    w.window = XCreateWindow(w.pDisplay, root, 0, 0, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight),
                             0, pVisual->depth, InputOutput, pVisual->visual,
                             CWColormap | CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    w.context = glXCreateContext(w.pDisplay, pVisual, nullptr, True);
    XFree(pVisual);
    if (!w.window || !w.context) {
        Destroy();
        return false;
    }
    XMapWindow(w.pDisplay, w.window);
    XEvent event;
    XIfEvent(w.pDisplay, &event, IsMapNotify, reinterpret_cast<XPointer>(&w.window));
    if (!glXMakeCurrent(w.pDisplay, w.window, w.context)) {
        Destroy();
        return false;
    }
    return true;
}

void ClockContext::Destroy()
{
    if (!m_pWindow)
        return;
    Window& w = *m_pWindow;
    if (w.pDisplay) {
        glXMakeCurrent(w.pDisplay, None, nullptr);
        if (w.context)
            glXDestroyContext(w.pDisplay, w.context);
        if (w.window)
            XDestroyWindow(w.pDisplay, w.window);
        if (w.colormap)
            XFreeColormap(w.pDisplay, w.colormap);
        XSync(w.pDisplay, False);
    }
    delete m_pWindow;
    m_pWindow = nullptr;
}
