// The hack's X window and its GLX context.
#include "shell/glx_window_linux.h"

#include <X11/Xutil.h>

#include <cstdio>

namespace {

constexpr int kOwnWidth = 640; // a window of its own opens at the design's size
constexpr int kOwnHeight = 480;

// X reports a bad window id as an asynchronous error; while a foreign window is looked at, the
// error is noted here instead of ending the process.
int s_nLastXError = 0;

int NoteXError(Display*, XErrorEvent* pEvent)
{
    s_nLastXError = pEvent->error_code;
    return 0;
}

std::string WindowName(Window window)
{
    char szId[32];
    std::snprintf(szId, sizeof szId, "0x%lx", static_cast<unsigned long>(window));
    return szId;
}

// Whether the visual draws OpenGL double-buffered in RGBA: the Windows pixel format's request.
bool IsDoubleBufferedRgba(Display* pDisplay, XVisualInfo* pVisual)
{
    int nUseGL = 0, nRgba = 0, nDouble = 0;
    return glXGetConfig(pDisplay, pVisual, GLX_USE_GL, &nUseGL) == 0 && nUseGL &&
           glXGetConfig(pDisplay, pVisual, GLX_RGBA, &nRgba) == 0 && nRgba &&
           glXGetConfig(pDisplay, pVisual, GLX_DOUBLEBUFFER, &nDouble) == 0 && nDouble;
}

// The visual of someone else's window (GLX can only draw on a window in the window's own
// visual), with its size; null with a message when the window does not exist or the visual
// cannot be drawn on.
XVisualInfo* ForeignWindowVisual(Display* pDisplay, Window window, GlxWindow& glx, std::string& strError)
{
    XSync(pDisplay, False);
    s_nLastXError = 0;
    XErrorHandler pfnPrevious = XSetErrorHandler(NoteXError);
    XWindowAttributes attributes = {};
    const Status nStatus = XGetWindowAttributes(pDisplay, window, &attributes);
    XSync(pDisplay, False);
    XSetErrorHandler(pfnPrevious);
    if (!nStatus || s_nLastXError != 0) {
        strError = "there is no window " + WindowName(window) + " on the display";
        return nullptr;
    }
    glx.nWidth = attributes.width;
    glx.nHeight = attributes.height;
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int nCount = 0;
    XVisualInfo* pVisual = XGetVisualInfo(pDisplay, VisualIDMask, &wanted, &nCount);
    if (!pVisual || !IsDoubleBufferedRgba(pDisplay, pVisual)) {
        if (pVisual)
            XFree(pVisual);
        char szVisual[32];
        std::snprintf(szVisual, sizeof szVisual, "0x%lx", static_cast<unsigned long>(wanted.visualid));
        strError = "window " + WindowName(window) + " has a visual (" + szVisual +
                   ") without double-buffered RGBA OpenGL";
        return nullptr;
    }
    return pVisual;
}

// A top-level window of the design's size in a double-buffered RGBA visual, closed by a key, a
// click or the window manager.
XVisualInfo* MakeOwnWindow(Display* pDisplay, GlxWindow& glx, std::string& strError)
{
    int anAttributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), anAttributes);
    if (!pVisual) {
        strError = "the display offers no double-buffered RGBA OpenGL visual";
        return nullptr;
    }
    const Window root = RootWindow(pDisplay, pVisual->screen);
    glx.colormap = XCreateColormap(pDisplay, root, pVisual->visual, AllocNone);
    XSetWindowAttributes attributes = {};
    attributes.colormap = glx.colormap;
    attributes.background_pixel = BlackPixel(pDisplay, pVisual->screen);
    attributes.border_pixel = 0;
    attributes.event_mask = KeyPressMask | ButtonPressMask | StructureNotifyMask | ExposureMask;
    glx.window = XCreateWindow(pDisplay, root, 0, 0, kOwnWidth, kOwnHeight, 0, pVisual->depth, InputOutput,
                               pVisual->visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask,
                               &attributes);
    glx.bOwnWindow = true;
    glx.nWidth = kOwnWidth;
    glx.nHeight = kOwnHeight;
    XStoreName(pDisplay, glx.window, "Vantrel");
    XClassHint classHint = {const_cast<char*>("vantrel"), const_cast<char*>("Vantrel")};
    XSetClassHint(pDisplay, glx.window, &classHint);
    glx.deleteAtom = XInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(pDisplay, glx.window, &glx.deleteAtom, 1);
    XMapWindow(pDisplay, glx.window);
    return pVisual;
}

} // namespace

bool CreateGlxWindow(Display* pDisplay, const HackWindowChoice& choice, GlxWindow& glx, std::string& strError)
{
    glx.pDisplay = pDisplay;
    int nErrorBase = 0, nEventBase = 0;
    if (!glXQueryExtension(pDisplay, &nErrorBase, &nEventBase)) {
        strError = "the display has no OpenGL (no GLX extension)";
        return false;
    }
    XVisualInfo* pVisual = nullptr;
    switch (choice.target) {
    case kTargetOwnWindow:
        pVisual = MakeOwnWindow(pDisplay, glx, strError);
        break;
    case kTargetRoot:
        glx.window = DefaultRootWindow(pDisplay);
        pVisual = ForeignWindowVisual(pDisplay, glx.window, glx, strError);
        break;
    case kTargetWindow:
        glx.window = choice.nWindowId;
        pVisual = ForeignWindowVisual(pDisplay, glx.window, glx, strError);
        break;
    }
    if (!pVisual) {
        ReleaseGlxWindow(glx);
        return false;
    }
    if (!glx.bOwnWindow) {
        // Someone else's window: only its size and exposure are followed; its input stays theirs.
        XSelectInput(pDisplay, glx.window, StructureNotifyMask | ExposureMask);
    }
    glx.context = glXCreateContext(pDisplay, pVisual, nullptr, True);
    XFree(pVisual);
    if (!glx.context) {
        strError = "cannot create an OpenGL rendering context";
        ReleaseGlxWindow(glx);
        return false;
    }
    if (!glXMakeCurrent(pDisplay, glx.window, glx.context)) {
        strError = "cannot make the OpenGL rendering context current on window " + WindowName(glx.window);
        ReleaseGlxWindow(glx);
        return false;
    }
    // NOTE: someone else's window may go at any moment; the frames drawn before its DestroyNotify
    // arrives fail with BadWindow or BadDrawable, which must not end the process as Xlib's own
    // handler would. The DestroyNotify then ends the loop.
    XSetErrorHandler(NoteXError);
    return true;
}

void SwapGlxWindow(void* pGlxWindow)
{
    const GlxWindow* pGlx = static_cast<const GlxWindow*>(pGlxWindow);
    glXSwapBuffers(pGlx->pDisplay, pGlx->window);
}

void ReleaseGlxWindow(GlxWindow& glx)
{
    if (glx.context) {
        glXMakeCurrent(glx.pDisplay, None, nullptr);
        glXDestroyContext(glx.pDisplay, glx.context);
        glx.context = nullptr;
    }
    if (glx.bOwnWindow) {
        XDestroyWindow(glx.pDisplay, glx.window);
        XFreeColormap(glx.pDisplay, glx.colormap);
        glx.bOwnWindow = false;
    }
    glx.window = 0;
    XSync(glx.pDisplay, False);
}
