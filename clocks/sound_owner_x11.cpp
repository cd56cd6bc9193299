// The display's sound selection: an X selection named for the product and the screen, owned by
// a window that is never shown, on an X connection used by this module alone (behind its own
// lock, since the window thread and the chime tasks both ask).
#include "clocks/sound_owner_x11.h"

#include <X11/Xlib.h>

#include <mutex>
#include <string>

namespace {

struct SoundSelection {
    Display* pDisplay = nullptr; // null while sounds are not shared
    Window window = None;        // the owner that stands for this process
    Atom selection = None;
};

std::mutex s_lock;
SoundSelection s_share;

// Takes the selection if no one holds it; true when this process holds it afterwards. The
// server grab makes seeing it free and taking it one step, so two instances never both play.
bool HoldOrTake()
{
    Display* pDisplay = s_share.pDisplay;
    const Window owner = XGetSelectionOwner(pDisplay, s_share.selection);
    if (owner == s_share.window)
        return true;
    if (owner != None)
        return false;
    XGrabServer(pDisplay);
    if (XGetSelectionOwner(pDisplay, s_share.selection) == None)
        XSetSelectionOwner(pDisplay, s_share.selection, s_share.window, CurrentTime);
    XUngrabServer(pDisplay);
    return XGetSelectionOwner(pDisplay, s_share.selection) == s_share.window;
}

} // namespace

void ShareSoundsOnDisplay(const char* pszDisplayName)
{
    const std::lock_guard<std::mutex> lock(s_lock);
    if (s_share.pDisplay)
        return;
    Display* pDisplay = XOpenDisplay(pszDisplayName);
    if (!pDisplay)
        return;
    const std::string name = "_VANTREL_SOUNDS_S" + std::to_string(DefaultScreen(pDisplay));
    s_share.selection = XInternAtom(pDisplay, name.c_str(), False);
    s_share.window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    s_share.pDisplay = pDisplay;
    HoldOrTake();
}

bool MayPlaySounds()
{
    const std::lock_guard<std::mutex> lock(s_lock);
    return !s_share.pDisplay || HoldOrTake();
}
