// The hack's X window and its GLX context.
#include "shell/glx_window_linux.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

// NOTE: Mesa's software renderer asks for the window's size before every frame and, when the
// window has gone meanwhile (the query fails), draws at whatever its variables held: now and then
// a crash, or a frame of gigabytes that takes seconds, between XScreenSaver's SIGTERM and the
// hack's end. This definition comes before Xlib's for every library in the process: a failed
// query reads as a size of 0, on which a frame draws nothing.
extern "C" Status XGetGeometry(Display* pDisplay, Drawable drawable, Window* pRoot, int* pnX, int* pnY,
                               unsigned int* pnWidth, unsigned int* pnHeight, unsigned int* pnBorder,
                               unsigned int* pnDepth)
{
    using Query = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                             unsigned int*);
    static const auto pfnXlib = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XGetGeometry"));
    const Status nStatus = pfnXlib(pDisplay, drawable, pRoot, pnX, pnY, pnWidth, pnHeight, pnBorder, pnDepth);
    if (!nStatus) {
        *pRoot = None;
        *pnX = *pnY = 0;
        *pnWidth = *pnHeight = *pnBorder = *pnDepth = 0;
    }
    return nStatus;
}

namespace {

constexpr int kOwnWidth = 640; // a window of its own opens at the design's size
constexpr int kOwnHeight = 480;

// GLX's own error codes about a drawable, past its error base (the GLX protocol's numbers).
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadCurrentWindow = 5;
constexpr int kGlxBadWindow = 12;

// Someone else's window may go at any moment, start-up included: XScreenSaver destroys its window
// at unblanking, whatever the hack is doing. X then reports what the hack does with that window
// as errors, asynchronously; those errors mean "the window went", not a fault. An unmapped window
// has not gone: a host may map it late, or hide a preview for a moment.
struct WindowWatch {
    Display* pDisplay = nullptr;   // the hack's connection
    Window window = 0;             // someone else's window drawn on; 0 before it was looked at
    int nGlxErrorBase = 0;         // where GLX's own error codes start
    void (*pfnGone)() = nullptr;   // told once when the window goes
    std::atomic<bool> bGone{false};
    std::atomic<bool> bLooking{false}; // a missing window is being looked for: errors are noted
    std::atomic<int> nLastError{0};
    bool bDaemonWindow = false;    // XScreenSaver's: missing at the first look means it went already
    XErrorHandler pfnReport = nullptr; // Xlib's own handler: prints the error and exits 1
};

WindowWatch s_watch;

void NoteWindowGone()
{
    if (!s_watch.bGone.exchange(true) && s_watch.pfnGone)
        s_watch.pfnGone();
}

bool IsDrawableError(int nCode)
{
    return nCode == BadWindow || nCode == BadDrawable || nCode == BadMatch ||
           nCode == s_watch.nGlxErrorBase + kGlxBadDrawable || nCode == s_watch.nGlxErrorBase + kGlxBadWindow ||
           nCode == s_watch.nGlxErrorBase + kGlxBadCurrentWindow;
}

// An error about the window drawn on (a bad window or drawable, or GLX refusing it), or, once it
// went, the errors that follow from it on the hack's connection: the GL library frees the
// graphics context it could not make on the window (BadGC).
bool IsAboutWatchedWindow(const XErrorEvent& event)
{
    if (s_watch.window == 0)
        return false;
    if (event.resourceid == s_watch.window)
        return IsDrawableError(event.error_code);
    return event.display == s_watch.pDisplay && s_watch.bGone &&
           (IsDrawableError(event.error_code) || event.error_code == BadGC);
}

// The process's X error handler, on every connection and thread.
int OnXError(Display* pDisplay, XErrorEvent* pEvent)
{
    if (s_watch.bLooking) {
        s_watch.nLastError = pEvent->error_code;
        return 0;
    }
    if (IsAboutWatchedWindow(*pEvent)) {
        NoteWindowGone();
        return 0;
    }
    return s_watch.pfnReport(pDisplay, pEvent);
}

// Follows the window on a connection of its own, so that its destruction is seen whatever the
// hack's loop is doing, until the process ends. It may have gone already, before it was followed.
void WatchWindow(Display* pWatch, Window window)
{
    XSelectInput(pWatch, window, StructureNotifyMask);
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(pWatch, window, &attributes)) {
        NoteWindowGone();
        return;
    }
    for (;;) {
        XEvent event;
        XNextEvent(pWatch, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
            NoteWindowGone();
            return;
        }
    }
}

// Whether the window went, as noted or as the server tells now.
bool WindowWent(Display* pDisplay)
{
    if (s_watch.bGone)
        return true;
    s_watch.bLooking = true;
    s_watch.nLastError = 0;
    XWindowAttributes attributes = {};
    const Status nStatus = XGetWindowAttributes(pDisplay, s_watch.window, &attributes);
    XSync(pDisplay, False);
    s_watch.bLooking = false;
    return !nStatus || s_watch.nLastError != 0;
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
    s_watch.nLastError = 0;
    s_watch.bLooking = true;
    XWindowAttributes attributes = {};
    const Status nStatus = XGetWindowAttributes(pDisplay, window, &attributes);
    XSync(pDisplay, False);
    s_watch.bLooking = false;
    if (!nStatus || s_watch.nLastError != 0) {
        strError = "there is no window " + WindowName(window) + " on the display";
        return nullptr;
    }
    s_watch.window = window;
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
    // With an alpha channel when the display has one on an opaque visual: the frame loop marks
    // its buffers there. A visual of depth 32 would let a compositor show the alpha.
    int anWithAlpha[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_ALPHA_SIZE, 8, None};
    int anAttributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), anWithAlpha);
    if (pVisual && pVisual->depth > 24) {
        XFree(pVisual);
        pVisual = nullptr;
    }
    if (!pVisual)
        pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), anAttributes);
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

// Detaches and destroys the context, and destroys the window when it was made here: what a
// failed creation leaves.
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

} // namespace

void EndWhenWindowGoes(void (*pfnGone)(), bool bDaemonWindow)
{
    s_watch.pfnGone = pfnGone;
    s_watch.bDaemonWindow = bDaemonWindow;
    s_watch.pfnReport = XSetErrorHandler(OnXError);
}

bool CreateGlxWindow(Display* pDisplay, const HackWindowChoice& choice, GlxWindow& glx, std::string& strError)
{
    glx.pDisplay = pDisplay;
    int nErrorBase = 0, nEventBase = 0;
    if (!glXQueryExtension(pDisplay, &nErrorBase, &nEventBase)) {
        strError = "the display has no OpenGL (no GLX extension)";
        return false;
    }
    s_watch.pDisplay = pDisplay;
    s_watch.nGlxErrorBase = nErrorBase;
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
        if (!pVisual && s_watch.window == 0 && s_watch.bDaemonWindow) {
            strError.clear();
            NoteWindowGone();
        }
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
    if (choice.target == kTargetWindow) {
        if (Display* pWatch = XOpenDisplay(DisplayString(pDisplay)))
            std::thread(WatchWindow, pWatch, glx.window).detach();
    }
    glx.context = glXCreateContext(pDisplay, pVisual, nullptr, True);
    XFree(pVisual);
    if (!glx.context) {
        strError = "cannot create an OpenGL rendering context";
        ReleaseGlxWindow(glx);
        return false;
    }
    if (!glXMakeCurrent(pDisplay, glx.window, glx.context)) {
        if (s_watch.window != 0 && WindowWent(pDisplay))
            NoteWindowGone();
        else
            strError = "cannot make the OpenGL rendering context current on window " + WindowName(glx.window);
        ReleaseGlxWindow(glx);
        return false;
    }
    return true;
}

void SwapGlxWindow(void* pGlxWindow)
{
    const GlxWindow* pGlx = static_cast<const GlxWindow*>(pGlxWindow);
    glXSwapBuffers(pGlx->pDisplay, pGlx->window);
}

int32_t GlxBackBufferAge(GlxWindow& glx)
{
    if (glx.nBufferAge < 0) {
        const char* pszExtensions = glXQueryExtensionsString(glx.pDisplay, DefaultScreen(glx.pDisplay));
        glx.nBufferAge = pszExtensions && std::strstr(pszExtensions, "GLX_EXT_buffer_age") ? 1 : 0;
    }
    if (glx.nBufferAge == 0)
        return 0;
    unsigned int nAge = 0;
    glXQueryDrawable(glx.pDisplay, glx.window, GLX_BACK_BUFFER_AGE_EXT, &nAge);
    return static_cast<int32_t>(nAge);
}
