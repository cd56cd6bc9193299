// The hack's window on X: XScreenSaver's, one given by id, the root window, or a window of its
// own; and the GLX context drawn with on it, double-buffered RGBA like the Windows pixel format.
#pragma once
#include "shell/hack_options.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>

struct GlxWindow {
    Display* pDisplay = nullptr;  // the connection, opened and closed by the caller
    Window window = 0;            // the window drawn on
    bool bOwnWindow = false;      // made here, so destroyed here; it closes on a key or a click
    Colormap colormap = 0;        // the own window's colour map
    Atom deleteAtom = 0;          // WM_DELETE_WINDOW: the window manager's close
    GLXContext context = nullptr; // current on the loop's thread
    int nWidth = 0;               // the window's size, as the last ConfigureNotify gave it
    int nHeight = 0;
};

// Finds or makes the window and makes a GLX context current on it. False with one line saying
// what failed (no GLX, no such window, no double-buffered RGBA visual, no context), after
// releasing what was made.
bool CreateGlxWindow(Display* pDisplay, const HackWindowChoice& choice, GlxWindow& glx, std::string& strError);

// glXSwapBuffers on the window (a SwapFunction for the buffer probe).
void SwapGlxWindow(void* pGlxWindow);

// Detaches and destroys the context, and destroys the window when it was made here.
void ReleaseGlxWindow(GlxWindow& glx);
