// Frame read-back and the redraw-cycle run shared by the clock models' tests.
#include "clock_frames.h"

#include "gl_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// Design units scale to the frame's own size: in a 320 by 240 frame, (100, 60) gives column 50 and
// row 239 - 30 = 209, since rows are stored from the bottom. Positions past the right or bottom
// edge take the last pixel, but negative ones are not clamped. The pointer lasts only as long as
// the frame's pixel storage.
const uint8_t* Frame::RgbAt(double dX, double dY) const
{
    const int nX = std::min(nWidth - 1, static_cast<int>(dX * nWidth / 640.0));
    const int nY = nHeight - 1 - std::min(nHeight - 1, static_cast<int>(dY * nHeight / 480.0));
    return &rgb[(static_cast<size_t>(nY) * nWidth + nX) * 3];
}

int Frame::At(double dX, double dY) const
{
    const uint8_t* p = RgbAt(dX, dY);
    // The weights add up to 10, so white stays 255.
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

Frame ReadFrame(int nWidth, int nHeight)
{
    Frame frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.rgb.resize(static_cast<size_t>(nWidth) * nHeight * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The default alignment of 4 would pad rows: 150 RGB pixels take 450 bytes but would be
    // written as 452, past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, nWidth, nHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    glPopClientAttrib();
    return frame;
}

namespace {

// Writes pixels over the whole back buffer, whatever the state and design view.
void DrawWholeBuffer(int nWidth, int nHeight, GLenum nFormat, const uint8_t* pPixels)
{
    // The attribute stack does not hold the matrices, so both are pushed separately below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The whole window, whatever design view the model draws in.
    glViewport(0, 0, nWidth, nHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Under identity matrices this is the window's bottom left corner, matching the bottom-first
    // rows.
    glRasterPos2f(-1.0f, -1.0f);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(nWidth, nHeight, nFormat, GL_UNSIGNED_BYTE, pPixels);
    glPopClientAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace

// RGB data carries no alpha, so every pixel's alpha becomes full; RestoreBufferContents keeps it.
void RestoreBackBuffer(const Frame& frame) { DrawWholeBuffer(frame.nWidth, frame.nHeight, GL_RGB, frame.rgb.data()); }

BufferContents ReadBufferContents(int nWidth, int nHeight)
{
    BufferContents contents;
    contents.nWidth = nWidth;
    contents.nHeight = nHeight;
    contents.rgba.resize(static_cast<size_t>(nWidth) * nHeight * 4);
    glReadPixels(0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, contents.rgba.data());
    return contents;
}

void RestoreBufferContents(const BufferContents& contents)
{
    DrawWholeBuffer(contents.nWidth, contents.nHeight, GL_RGBA, contents.rgba.data());
}

// Samples once per design unit, not per pixel, so a 320 by 240 frame counts each pixel four times.
long Difference(const Frame& a, const Frame& b, double dLeft, double dTop, double dRight, double dBottom)
{
    long nSum = 0;
    for (double y = dTop; y < dBottom; y += 1)
        for (double x = dLeft; x < dRight; x += 1)
            nSum += std::abs(a.At(x, y) - b.At(x, y));
    return nSum;
}

// Both frames must have the same size, as only a's is used. The worst difference is recorded even
// when it is within the threshold.
FrameComparison CompareFrames(const Frame& a, const Frame& b, int nThreshold)
{
    FrameComparison result;
    for (int y = 0; y < a.nHeight; ++y) {
        for (int x = 0; x < a.nWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.nWidth + x) * 3;
            int nDiff = 0;
            for (int k = 0; k < 3; ++k)
                nDiff = std::max(nDiff, std::abs(a.rgb[i + k] - b.rgb[i + k]));
            if (nDiff > nThreshold)
                ++result.nDiffering;
            if (nDiff > result.nWorst) {
                result.nWorst = nDiff;
                result.nWorstX = x;
                result.nWorstY = a.nHeight - 1 - y;
            }
        }
    }
    return result;
}

Frame RunRedrawCycle(CClock& clock, int nWidth, int nHeight, bool bBufferKept, int nFrames,
                     const std::function<void(int nFrame)>& pfnPrepare, float& fSeconds)
{
    Frame black = ReadFrame(nWidth, nHeight);
    std::fill(black.rgb.begin(), black.rgb.end(), 0);
    Frame front = black, back = black, shown = black;
    for (int nFrame = 1; nFrame <= nFrames; ++nFrame) {
        fSeconds = nFrame * 0.0173f;
        pfnPrepare(nFrame);
        // The time that pfnPrepare has just set is what this Update reads.
        if (nFrame % 5 == 0)
            clock.Update();
        // Frames 1 and 2 start from black, frame 3 from frame 1, frame 4 from frame 2.
        if (!bBufferKept)
            RestoreBackBuffer(back);
        glLoadIdentity();
        clock.Draw(fSeconds);
        shown = ReadFrame(nWidth, nHeight);
        if (!bBufferKept) {
            back = front;
            front = shown;
        }
    }
    return shown;
}

ViewSize TestView(int nWidth, int nHeight)
{
    const char* pszView = std::getenv("VANTREL_TEST_VIEW");
    int nW = 0, nH = 0;
    // A missing or non-positive number, as in "1024" or "0x480", falls back to the given size.
    if (pszView && std::sscanf(pszView, "%dx%d", &nW, &nH) == 2 && nW > 0 && nH > 0)
        return {nW, nH};
    return {nWidth, nHeight};
}

std::vector<TrailCase> TrailCases()
{
    const ViewSize large = TestView(1024, 768);
    return {{large.nWidth, large.nHeight, true}, {large.nWidth, large.nHeight, false}, {152, 112, true}, {152, 112, false}};
}

std::string TrailCaseName(const TrailCase& c)
{
    // Only letters, digits and underscores, as GoogleTest requires of a parameter's label:
    // "152x112_kept".
    return std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight) + (c.bBufferKept ? "_kept" : "_exchanged");
}
