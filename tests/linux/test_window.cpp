// A window made by another program, as XScreenSaver makes one for a GL hack: top-level, mapped,
// in a double-buffered RGBA visual. Prints its id (0x hexadecimal) once it is on the screen and
// keeps it until the process is ended (the X server then destroys it). With "close ID" it asks
// that window to close instead, as a window manager's close button does (WM_DELETE_WINDOW).
// usage: test_window WIDTH HEIGHT | test_window close ID
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void AskToClose(Display* pDisplay, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    XSync(pDisplay, False);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: test_window WIDTH HEIGHT | test_window close ID\n", stderr);
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fputs("test_window: no display\n", stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        AskToClose(pDisplay, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        XCloseDisplay(pDisplay);
        return 0;
    }
    int anAttributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), anAttributes);
    if (!pVisual) {
        std::fputs("test_window: no double-buffered RGBA visual\n", stderr);
        return 1;
    }
    const Window root = RootWindow(pDisplay, pVisual->screen);
    XSetWindowAttributes attributes = {};
    attributes.colormap = XCreateColormap(pDisplay, root, pVisual->visual, AllocNone);
    attributes.background_pixel = BlackPixel(pDisplay, pVisual->screen);
    attributes.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(pDisplay, root, 0, 0, static_cast<unsigned>(std::atoi(argv[1])),
                      static_cast<unsigned>(std::atoi(argv[2])), 0, pVisual->depth, InputOutput, pVisual->visual,
                      CWColormap | CWBackPixel | CWEventMask, &attributes);
    XStoreName(pDisplay, window, "test window");
    XMapWindow(pDisplay, window);
    XEvent event;
    do
        XNextEvent(pDisplay, &event);
    while (event.type != MapNotify);
    std::printf("0x%lx\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    for (;;)
        pause();
}
