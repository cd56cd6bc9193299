// Keeps the WM_STATE property of the bench display's top-level windows, as a window manager
// would, and does nothing else: no decorations, no focus, no placement. Wine waits for that
// property to say "withdrawn" whenever it hides or destroys a window that it lets a window
// manager handle, and gives up only after two seconds; with this on the bench a hidden window
// is confirmed at once, as on a desktop. Runs until its display goes away.
// usage: wm_state (on DISPLAY)
#include <X11/Xlib.h>

#include <cstdio>

namespace {

constexpr long kWithdrawnState = 0;
constexpr long kNormalState = 1;

// A window may be gone by the time its event is read: that is no error here.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool IsTopLevel(Display* pDisplay, Window window)
{
    Window root = 0, parent = 0, *pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(pDisplay, window, &root, &parent, &pChildren, &nChildren))
        return false;
    if (pChildren)
        XFree(pChildren);
    return parent == root;
}

void SetState(Display* pDisplay, Atom wmState, Window window, long nState)
{
    const long state[2] = {nState, 0};
    XChangeProperty(pDisplay, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XFlush(pDisplay);
}

} // namespace

int main()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "wm_state: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Atom wmState = XInternAtom(pDisplay, "WM_STATE", False);
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    for (;;) {
        XEvent event;
        XNextEvent(pDisplay, &event); // ends the program when the display closes
        if (event.type == MapNotify && !event.xmap.override_redirect &&
            IsTopLevel(pDisplay, event.xmap.window))
            SetState(pDisplay, wmState, event.xmap.window, kNormalState);
        else if (event.type == UnmapNotify && IsTopLevel(pDisplay, event.xunmap.window))
            SetState(pDisplay, wmState, event.xunmap.window, kWithdrawnState);
    }
}
