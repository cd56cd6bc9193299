// The pixel shift for OLED screens: the whole picture of a view moves along a slow closed path,
// one pixel every ten seconds, never farther than 1.5 % of the view's size (and 24 pixels) each
// way. Its place follows the local time, so that every start goes on where the path is. Pure
// arithmetic, so that tests can walk the path.
#pragma once
#include "clocks/local_time.h"
#include "shell/view_layout.h"

#include <cstdint>
#include <vector>

constexpr int kPixelShiftStepSeconds = 10;
constexpr int32_t kPixelShiftMostPixels = 24;

// How far the picture is moved, in pixels: x to the right, y upwards (glViewport's axes).
struct PixelShift {
    int32_t nX;
    int32_t nY;
};

// The farthest the picture moves each way along a side of this many pixels.
int32_t PixelShiftReach(int32_t nSide);

// The path's step at a local time: ten-second steps counted on the local calendar from
// 1 January 1970, so that the path runs on over midnight and month ends.
int64_t PixelShiftStep(const LocalTime& time);

// Where the picture of a view of this size stands at a step. Each step moves it by one pixel
// across or down (across on even steps, down on odd ones): two triangle waves, each over its
// side's reach, make a closed figure over the rectangle that the reaches span.
PixelShift PixelShiftAt(int64_t nStep, int32_t nViewWidth, int32_t nViewHeight);

// The number of steps after which the path of a view of this size comes back to its start.
int64_t PixelShiftPeriod(int32_t nViewWidth, int32_t nViewHeight);

// A view moved by a shift.
ViewRect ShiftView(const ViewRect& view, const PixelShift& shift);

// What a view's picture, drawn shifted, covers outside the view itself: a strip beside it and
// one above or below it (none for a shift of zero). These must be cleared after a whole
// picture is drawn, so that bars and other monitors stay black.
std::vector<ViewRect> PixelShiftSpill(const ViewRect& view, const PixelShift& shift);
