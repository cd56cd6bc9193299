// The hack's window on X: XScreenSaver's, one given by id, the root window, or a window of its
// own; and the GLX context drawn with on it, double-buffered RGBA like the Windows pixel format.
#pragma once
#include "shell/hack_options.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>

struct GlxWindow {
    Display* pDisplay = nullptr;  // the connection, opened by the caller
    Window window = 0;            // the window drawn on
    bool bOwnWindow = false;      // made here; it closes on a key or a click
    Colormap colormap = 0;        // the own window's colour map
    Atom deleteAtom = 0;          // WM_DELETE_WINDOW: the window manager's close
    GLXContext context = nullptr; // current on the loop's thread
    int nWidth = 0;               // the window's size, as the last ConfigureNotify gave it
    int nHeight = 0;
    int nBufferAge = -1;          // whether GLX reports the back buffer's age: -1 not asked yet
};

// From now on, someone else's window going (destroyed, seen as an event or as X errors about it;
// an unmapped window has not gone) calls pfnGone, once, on whichever thread sees it first: the watch's own, or
// the one whose X request failed, inside Xlib's error handler. pfnGone may end the process.
// Other X errors are still reported by Xlib's handler (the error, then exit 1). With
// bDaemonWindow (XScreenSaver's window), a window already missing at the first look went too,
// rather than being a wrong id. Call once, before CreateGlxWindow.
void EndWhenWindowGoes(void (*pfnGone)(), bool bDaemonWindow);

// Finds or makes the window and makes a GLX context current on it. False with one line saying
// what failed (no GLX, no such window, no double-buffered RGBA visual, no context), after
// releasing what was made; false with no line when the window went meanwhile (pfnGone has been
// called).
bool CreateGlxWindow(Display* pDisplay, const HackWindowChoice& choice, GlxWindow& glx, std::string& strError);

// glXSwapBuffers on the window (a SwapFunction for the buffer probe).
void SwapGlxWindow(void* pGlxWindow);

// How old the back buffer is, as GLX_EXT_buffer_age reports it: 0 when it does not (no such
// extension, or contents it does not know).
int32_t GlxBackBufferAge(GlxWindow& glx);

