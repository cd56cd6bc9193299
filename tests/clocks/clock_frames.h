// Frames of a clock model read back from a real OpenGL context, and the no-trail check that
// every model's tests run: many frames of the real redraw cycle must show the same picture as
// one fresh full redraw.
#pragma once
#include "clocks/Clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A frame read back from the back buffer, RGB, rows from the bottom.
struct Frame {
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> rgb;
    // Luminance at a design-unit position (x right, y down on the 640 by 480 canvas).
    int At(double dX, double dY) const;
    // The RGB bytes at a design-unit position.
    const uint8_t* RgbAt(double dX, double dY) const;
};

Frame ReadFrame(int nWidth, int nHeight);

// Puts a frame back into the back buffer, as a swap that exchanges buffers would leave it.
void RestoreBackBuffer(const Frame& frame);

// A back buffer whole, alpha included, as a buffer of a swap chain holds it.
struct BufferContents {
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> rgba;
};
BufferContents ReadBufferContents(int nWidth, int nHeight);
void RestoreBufferContents(const BufferContents& contents);

// Sum of luminance differences between two frames inside a design rectangle.
long Difference(const Frame& a, const Frame& b, double dLeft, double dTop, double dRight, double dBottom);

// Pixels of two frames that differ by more than a threshold in any channel, and the worst one.
struct FrameComparison {
    int nDiffering = 0;
    int nWorst = 0;
    int nWorstX = 0, nWorstY = 0; // pixel, from the top left
};
FrameComparison CompareFrames(const Frame& a, const Frame& b, int nThreshold = 8);

// Runs nFrames frames of the real cycle as the shell drives it: Update before every fifth
// frame's Draw, the modelview matrix reset before each Draw. When the buffer is not kept, each
// frame starts from the frame before last, as a swap that exchanges buffers leaves it.
// pfnPrepare(nFrame) runs first in every frame (frames count from 1): it moves the time or
// the model's own state. Returns the last frame shown; fSeconds gets its elapsed time.
Frame RunRedrawCycle(CClock& clock, int nWidth, int nHeight, bool bBufferKept, int nFrames,
                     const std::function<void(int nFrame)>& pfnPrepare, float& fSeconds);

// The size and buffer behaviour of one no-trail case, and its name for the test's label.
struct TrailCase {
    int nWidth, nHeight;
    bool bBufferKept;
};
// A large window (1024 by 768, or the test view below) and a small one, each with the buffer
// kept and exchanged.
std::vector<TrailCase> TrailCases();
std::string TrailCaseName(const TrailCase& c);

// The size the clocks' tests give their large windows: <nWidth> by <nHeight> unless
// VANTREL_TEST_VIEW gives another ("3840x2160": make test-4k runs the clocks' tests so, with
// the larger pictures that such a view takes).
struct ViewSize {
    int nWidth, nHeight;
};
ViewSize TestView(int nWidth, int nHeight);
