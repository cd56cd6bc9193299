// Where the design view goes on the screen: on the main monitor, on every monitor or across all
// of them, stretched to its area or kept at the design's 4:3. Pure arithmetic over rectangles,
// so that tests can lay out any arrangement of monitors.
#pragma once
#include <cstdint>
#include <vector>

// A rectangle in screen pixels, y down, right and bottom excluded.
struct PixelRect {
    int32_t nLeft, nTop, nRight, nBottom;
};

// Which monitors show the clock: the values stored as "Monitors".
enum MonitorMode : int32_t {
    kMonitorsMain = 0,   // the main monitor; the others stay black
    kMonitorsEvery = 1,  // the whole clock on each monitor
    kMonitorsAcross = 2, // one picture over the bounding box of all monitors
};

// A design view inside the window: glViewport's arguments, from the client area's bottom left.
struct ViewRect {
    int32_t nX, nY, nWidth, nHeight;
};

// The largest rectangle of the design's 4:3 shape centred in an area.
PixelRect FitDesignShape(const PixelRect& area);

// The views of a window whose client area covers `client` (screen pixels). `monitors` lists
// the monitors, the main one at index nPrimary. The first view is the main one, on which the
// model draws; any others show the same picture. A monitor outside the client area gets no view,
// and when no monitor lies in it (a preview, say) the whole client area is the one view.
std::vector<ViewRect> LayOutViews(const PixelRect& client, const std::vector<PixelRect>& monitors, int nPrimary,
                                  int32_t nMode, bool bKeepProportions);
