// The design views of the saver window.
#include "shell/view_layout.h"

#include <algorithm>

namespace {

// Catches the inverted rectangles that Intersect yields for areas that don't overlap, as well as
// those of zero size.
bool IsEmpty(const PixelRect& rect) { return rect.nRight <= rect.nLeft || rect.nBottom <= rect.nTop; }

PixelRect Intersect(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.nLeft, b.nLeft), std::max(a.nTop, b.nTop), std::min(a.nRight, b.nRight),
            std::min(a.nBottom, b.nBottom)};
}

// OpenGL counts y upwards, so nY is the gap below the area: in a client 1080 high, a monitor
// spanning 0 to 768 gets nY 312.
ViewRect ToView(const PixelRect& client, const PixelRect& area)
{
    return {area.nLeft - client.nLeft, client.nBottom - area.nBottom, area.nRight - area.nLeft,
            area.nBottom - area.nTop};
}

} // namespace

PixelRect FitDesignShape(const PixelRect& area)
{
    // 64 bits keep the products by 3 and 4 below from overflowing.
    const int64_t nWidth = area.nRight - area.nLeft;
    const int64_t nHeight = area.nBottom - area.nTop;
    PixelRect fitted = area;
    if (nWidth * 3 > nHeight * 4) {
        // Rounded to the nearest pixel: 1920x1080 gives (4320 + 1) / 3 = 1440, centred with 240
        // left on either side.
        const int32_t nFitWidth = static_cast<int32_t>((nHeight * 4 + 1) / 3);
        fitted.nLeft = area.nLeft + static_cast<int32_t>((nWidth - nFitWidth) / 2);
        fitted.nRight = fitted.nLeft + nFitWidth;
    } else if (nWidth * 3 < nHeight * 4) {
        const int32_t nFitHeight = static_cast<int32_t>((nWidth * 3 + 2) / 4);
        fitted.nTop = area.nTop + static_cast<int32_t>((nHeight - nFitHeight) / 2);
        fitted.nBottom = fitted.nTop + nFitHeight;
    }
    return fitted;
}

std::vector<ViewRect> LayOutViews(const PixelRect& client, const std::vector<PixelRect>& monitors, int nPrimary,
                                  int32_t nMode, bool bKeepProportions)
{
    std::vector<PixelRect> areas;
    // An index outside the list, such as -1, leaves areas empty, so the whole client area is used.
    if (nMode != kMonitorsAcross && nPrimary >= 0 && nPrimary < static_cast<int>(monitors.size())) {
        const PixelRect main = Intersect(client, monitors[nPrimary]);
        if (!IsEmpty(main))
            areas.push_back(main);
        // Runs only once the main monitor has its area, which keeps that view first; otherwise the
        // other monitors are not tried.
        for (size_t i = 0; nMode == kMonitorsEvery && !areas.empty() && i < monitors.size(); ++i) {
            const PixelRect other = Intersect(client, monitors[i]);
            if (static_cast<int>(i) != nPrimary && !IsEmpty(other))
                areas.push_back(other);
        }
    }
    if (areas.empty())
        areas.push_back(client);

    std::vector<ViewRect> views;
    for (const PixelRect& area : areas)
        views.push_back(ToView(client, bKeepProportions ? FitDesignShape(area) : area));
    return views;
}
