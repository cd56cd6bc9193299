// The shared frame loop: start-up, frames, views, the pixel shift and the swap chain's repaints.
#include "shell/frame_loop.h"

#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "gl_api.h"
#include "shell/buffer_probe.h"
#include "shell/design_view.h"
#include "shell/frame_logic.h"

#include <algorithm>
#include <utility>

namespace {

// Marks fit in an alpha channel of eight bits; fewer could not tell the frames apart.
constexpr GLint kMarkAlphaBits = 8;

void SwapThroughHost(void* pHost) { static_cast<FrameHost*>(pHost)->SwapBuffers(); }

// The frame clock's seconds without the wrap that Draw's seconds take.
double UnwrappedSeconds(const FrameLoop& loop)
{
    return static_cast<double>(loop.nCounterNow - loop.nCounterStart) * static_cast<double>(loop.fSecondsPerCount);
}

// The age of the back buffer by the marks in its two bottom-left pixels.
int32_t ReadBackBufferAge(uint32_t nSerial)
{
    GLubyte abAlpha[8] = {};
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 2, 1, GL_ALPHA, GL_UNSIGNED_BYTE, abAlpha);
    glPopClientAttrib();
    return AgeFromMark(nSerial, abAlpha[0], abAlpha[1]);
}

// The frame's serial in the alpha of the window's two bottom-left pixels: alpha is never shown,
// and their colour stays as the frame drew it.
void MarkBackBuffer(uint32_t nSerial)
{
    const uint8_t nMark = FrameMark(nSerial);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glScissor(0, 0, 1, 1);
    glClearColor(0.0f, 0.0f, 0.0f, static_cast<float>(nMark) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(1, 0, 1, 1);
    glClearColor(0.0f, 0.0f, 0.0f, static_cast<float>(255 - nMark) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// How old the back buffer is as this frame starts: as the platform reports it, else as the
// buffers' marks tell (read now and then), else as the buffer probe found it. The redraw cycle
// then takes its kept or exchanged steps to match.
int32_t BackBufferAge(FrameLoop& loop, FrameHost& host)
{
    CClock& clock = *loop.pClock;
    int32_t nAge = host.BackBufferAge();
    if (nAge <= kAgeUnknown) {
        if (!loop.bMarksReadable)
            return clock.m_bBufferKept ? 1 : 2;
        const uint32_t nSerial = loop.nFrameSerial + 1;
        const double dSeconds = UnwrappedSeconds(loop);
        if (ChainCheckDue(loop.chain, dSeconds, nSerial) &&
            NoteChainCheck(loop.chain, dSeconds, nSerial, ReadBackBufferAge(nSerial)))
            ForgetDamage(loop.damage);
        nAge = loop.chain.nAge;
    }
    if (nAge != kAgeUnknown)
        clock.m_bBufferKept = nAge == 1 ? 1 : 0;
    return nAge;
}

// The other monitors show what the model drew in the main view. A view of the main view's size
// takes only the region redrawn this frame, so a second monitor costs a copy of that region, not
// a second drawing; a view of another size takes the whole picture, scaled.
void CopyToOtherViews(const std::vector<ViewRect>& views, const ViewRect& redrawn)
{
    const ViewRect& main = views.front();
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // One pixel per unit over every view, so that raster positions are window pixels.
    GLint nRight = 1, nTop = 1;
    for (const ViewRect& view : views) {
        nRight = std::max(nRight, view.nX + view.nWidth);
        nTop = std::max(nTop, view.nY + view.nHeight);
    }
    glViewport(0, 0, nRight, nTop);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, nRight, 0.0, nTop);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (size_t i = 1; i < views.size(); ++i) {
        const ViewRect& view = views[i];
        if (view.nWidth == main.nWidth && view.nHeight == main.nHeight) {
            glPixelZoom(1.0f, 1.0f);
            glRasterPos2i(view.nX + redrawn.nX - main.nX, view.nY + redrawn.nY - main.nY);
            glCopyPixels(redrawn.nX, redrawn.nY, redrawn.nWidth, redrawn.nHeight, GL_COLOR);
        } else {
            glPixelZoom(static_cast<float>(view.nWidth) / static_cast<float>(main.nWidth),
                        static_cast<float>(view.nHeight) / static_cast<float>(main.nHeight));
            glRasterPos2i(view.nX, view.nY);
            glCopyPixels(main.nX, main.nY, main.nWidth, main.nHeight, GL_COLOR);
        }
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// Multiplies what a frame redrew by night mode's factors, the same way whatever the frame redrew,
// so that a partial redraw matches the picture around it.
void DimRegion(const ViewRect& region, const NightFactors& factors)
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT |
                 GL_VIEWPORT_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.nX, region.nY, region.nWidth, region.nHeight);
    glViewport(region.nX, region.nY, region.nWidth, region.nHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(factors.fRed, factors.fGreen, factors.fBlue);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// Moves the picture to the pixel shift's place at this time; a move redraws it whole.
void ShiftTo(FrameLoop& loop, const LocalTime& time)
{
    if (loop.views.empty())
        return;
    const ViewRect& view = loop.views.front();
    const PixelShift shift = PixelShiftAt(PixelShiftStep(time), view.nWidth, view.nHeight);
    if (shift.nX == loop.pixelShift.nX && shift.nY == loop.pixelShift.nY)
        return;
    loop.pixelShift = shift;
    ApplyDesignView(*loop.pClock, ShiftView(view, shift));
    // The whole picture moves: every pixel of it is redrawn, in every buffer.
    loop.pClock->RedrawWholeView();
}

} // namespace

void TickFrameLoop(FrameLoop& loop, FrameHost& host)
{
    switch (loop.nStartupPhase) {
    case 0:
        RunProbePhase(loop, host);
        break;
    case 1:
        RunInitPhase(loop, host);
        break;
    default:
        RunFrame(loop, host);
        break;
    }
}

void RunProbePhase(FrameLoop& loop, FrameHost& host)
{
    loop.pClock->m_bBufferKept = ProbeSwapKeepsFrame(SwapThroughHost, &host) ? 1 : 0;
    loop.nStartupPhase = 1;
}

void RunInitPhase(FrameLoop& loop, FrameHost& host)
{
    ClockSettings settings;
    host.ReadSettings(settings);
    CClock& clock = *loop.pClock;
    clock.m_bTicTac = settings.bTicTac;
    clock.m_bBellHours = settings.bBellHours;
    clock.m_bBellHalfHours = settings.bBellHalfHours;
    clock.m_bBellQuarterHours = settings.bBellQuarterHours;
    clock.m_bQuietHours = settings.bQuietHours;
    clock.m_nQuietFrom = settings.nQuietFrom;
    clock.m_nQuietUntil = settings.nQuietUntil;
    SetClockVolume(settings.nVolume);
    loop.night = NightDim{};
    loop.night.bEnabled = settings.bNightDim;
    loop.night.nBrightness = settings.nNightBrightness;
    loop.night.bWarm = settings.bNightWarm;
    loop.night.nQuietFrom = settings.nQuietFrom;
    loop.night.nQuietUntil = settings.nQuietUntil;
    FollowLocalTime(loop);
    loop.bClockStarted = clock.Init();
    GLint nAlphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &nAlphaBits);
    loop.bMarksReadable = nAlphaBits >= kMarkAlphaBits;
    loop.chain = ChainWatch{};
    loop.chain.nAge = clock.m_bBufferKept ? 1 : 2;
    ForgetDamage(loop.damage);
    loop.nFrameSerial = 0;
    loop.fSecondsPerCount = host.SecondsPerCount();
    loop.nCounterStart = host.ReadCounter();
    loop.nStartupPhase = 2;
    loop.nFramesSinceUpdate = 0;
}

// A frame that would show exactly what the screen shows is left out, drawing and swap alike;
// its sounds play all the same. The model's inputs are read once, before the drawing, so that
// a flag that a call task changes meanwhile makes the next frame drawn rather than one lost.
void RunFrame(FrameLoop& loop, FrameHost& host)
{
    if (!loop.bClockStarted) {
        // A clock that failed to start is neither updated nor drawn: the window stays black.
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
        host.SwapBuffers();
        return;
    }
    CClock& clock = *loop.pClock;
    if (CountFrameForUpdate(loop.nFramesSinceUpdate)) {
        FollowLocalTime(loop);
        clock.Update();
    }
    const float fSeconds = ReadFrameSeconds(loop, host);
    const FrameInputs inputs = clock.FrameInputsAt(fSeconds);
    if (loop.bSkipUnchangedFrames && clock.FrameChangesNothing(inputs)) {
        clock.SkipFrame(fSeconds);
        return;
    }
    // The back buffer holds the frame that many swaps back: repaint everything changed since.
    const int32_t nAge = BackBufferAge(loop, host);
    const RedrawReach change = clock.NextChange();
    clock.RedrawAtLeast(RepaintReach(loop.damage, nAge, change));
    const int32_t nState = clock.m_nRedrawState;
    glLoadIdentity();
    DrawViews(loop, fSeconds);
    clock.NoteFrameDrawn(nState, inputs);
    NoteDamage(loop.damage, change);
    ++loop.nFrameSerial;
    if (loop.bMarksReadable)
        MarkBackBuffer(loop.nFrameSerial);
    glFlush();
    host.SwapBuffers();
}

void ChangeViews(FrameLoop& loop, std::vector<ViewRect> views)
{
    loop.views = std::move(views);
    loop.pixelShift = {0, 0};
    ApplyDesignView(*loop.pClock, loop.views.front());
    // The buffer probe reads the view's corner: the picture moves only once it has run.
    if (loop.nStartupPhase > 0)
        FollowPixelShift(loop);
    // Nothing of the old layout may stay on the screen.
    loop.pClock->RedrawWholeView();
}

void FollowPixelShift(FrameLoop& loop)
{
    LocalTime time;
    if (loop.bPixelShift && ReadLocalTime(time))
        ShiftTo(loop, time);
}

void FollowLocalTime(FrameLoop& loop)
{
    LocalTime time;
    if ((!loop.bPixelShift && !loop.night.bEnabled) || !ReadLocalTime(time))
        return;
    if (loop.bPixelShift)
        ShiftTo(loop, time);
    // Night mode's step, at the frame clock's seconds; a step makes the next frame a whole redraw.
    if (loop.night.bEnabled &&
        FollowNight(loop.night, time.nHour * 60 + time.nMinute, UnwrappedSeconds(loop)))
        loop.pClock->RedrawWholeView();
}

float ReadFrameSeconds(FrameLoop& loop, FrameHost& host)
{
    loop.nCounterNow = host.ReadCounter();
    return ElapsedSeconds(loop.nCounterNow, loop.nCounterStart, loop.fSecondsPerCount);
}

void DrawViews(FrameLoop& loop, float fSeconds)
{
    bool bWhole = false;
    const ScissorBox box = loop.pClock->NextRedrawBox(bWhole);
    ViewRect redrawn = {box.nX, box.nY, box.nWidth, box.nHeight};
    if (bWhole && !loop.views.empty())
        redrawn = loop.views.front();
    loop.pClock->Draw(fSeconds);
    if (IsDimmed(loop.night))
        DimRegion(redrawn, NightFactorsOf(loop.night));
    if (bWhole && !loop.views.empty())
        ClearPixelShiftSpill(loop.views.front(), loop.pixelShift);
    if (loop.views.size() > 1)
        CopyToOtherViews(loop.views, redrawn);
}
