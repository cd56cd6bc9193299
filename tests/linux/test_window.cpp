// A window made by another program, as XScreenSaver makes one for a GL hack: top-level, mapped,
// in a double-buffered RGBA visual. Prints its id (0x hexadecimal) once it is on the screen and
// keeps it until the process is ended (the X server then destroys it).
// usage: test_window WIDTH HEIGHT
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: test_window WIDTH HEIGHT\n", stderr);
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fputs("test_window: no display\n", stderr);
        return 1;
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
