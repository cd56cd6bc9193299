// The bird clock: its lists, its frame, its update and the bird's call thread.
#include "clocks/ClockVantrel.h"

#include "assets/png_texture.h"
#include "clocks/bird_calls.h"
#include "clocks/chime_tasks.h"
#include "gl_api.h"

#include <iterator>

CClockVantrel::CClockVantrel() : CClock(kBirdClockBoxes) {}

bool CClockVantrel::Init()
{
    // Cleared before BuildBanner, whose Update may start a call and set the flag; clearing it
    // later would hide that bird.
    m_bBirdOut.store(false, std::memory_order_relaxed);
    if (!BuildBanner())
        return false;

    const TextureRequest pictures[] = {
        {100, PNG_SOLID, &m_nCaseTexture},       {101, PNG_ALPHA, &m_nBirdTexture},
        {102, PNG_ALPHA, &m_nPendulumTexture},   {103, PNG_ALPHA, &m_nMinuteHandTexture},
        {104, PNG_ALPHA, &m_nHourHandTexture},   {107, PNG_SOLID, &m_nMaskTexture},
    };
    LoadPngTexturesForView(pictures, std::size(pictures), m_nViewWidth, m_nViewHeight);
    m_nCapTexture = LoadPngTexture(105, PNG_ALPHA);

    // kListCount stands last in the enum, so a list added before it enlarges the reservation by
    // itself.
    m_nListBase = g_pfnReserveLists(kListCount);
    if (m_nListBase == 0)
        return false; // nothing to draw with: the shell leaves a clock that failed to start alone

    glNewList(m_nListBase + kListCase, GL_COMPILE);
    glPushMatrix();
    // Saves the blend factors changed below. The list sets only the factors, so blending must
    // already be on when it is called.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glTranslatef(64.5f, -46.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, m_nMaskTexture);
    // Multiplies the frame by the mask: white keeps what is there, black clears it for the case.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    StandardQuad(512.0f, 512.0f);
    glBindTexture(GL_TEXTURE_2D, m_nCaseTexture);
    // Adds the case, whose black parts change nothing. A pendulum pixel of 0.6 under white mask
    // and black case stays 0.6; under black mask it drops to 0, and a case pixel of 0.4 then shows
    // as 0.4.
    glBlendFunc(GL_ONE, GL_ONE);
    StandardQuad(512.0f, 512.0f);
    glPopAttrib();
    glPopMatrix();
    glEndList();

    glNewList(m_nListBase + kListPendulum, GL_COMPILE);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, m_nPendulumTexture);
    // Half the width of 72, so the picture hangs centred from the pivot at the origin. Draw's
    // matrix pair undoes the shift.
    glTranslatef(-36.0f, 0.0f, 0.0f);
    StandardQuad(72.0f, 144.0f);
    glPopAttrib();
    glEndList();

    glNewList(m_nListBase + kListBird, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, m_nBirdTexture);
    glPushMatrix();
    glTranslatef(307.5f, 137.0f, 0.0f);
    StandardQuad(64.0f, 64.0f);
    glPopMatrix();
    glEndList();

    glNewList(m_nListBase + kListHourHand, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, m_nHourHandTexture);
    // Puts the pivot at the origin: the picture runs from x -30.2 to 20.8, its longer part to the
    // left, as kOffsetHandPointsLeft expects.
    glTranslatef(-30.2f, -6.0f, 0.0f);
    StandardQuad(51.0f, 12.7f);
    glEndList();

    glNewList(m_nListBase + kListMinuteHand, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, m_nMinuteHandTexture);
    glTranslatef(-41.0f, -7.0f, 0.0f);
    StandardQuad(48.0f, 24.0f);
    glEndList();

    glNewList(m_nListBase + kListCap, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, m_nCapTexture);
    glPushMatrix();
    // An 8 by 8 quad from here is centred on (323, 235), the pivot of both hands.
    glTranslatef(319.0f, 231.0f, 0.0f);
    StandardQuad(8.0f, 8.0f);
    glPopMatrix();
    glEndList();

    // The Update inside BuildBanner has already taken a redraw step, so the state is set again for
    // a complete first frame.
    m_nRedrawState = kRedrawFull;
    return true;
}

FrameInputs CClockVantrel::FrameInputsAt(float fSeconds) const
{
    // The bird flag counts as an input because the call thread can clear it between two updates,
    // changing the picture while the time stays the same.
    return {PendulumSwing(fSeconds), m_nHour.load(std::memory_order_relaxed),
            m_nMinute.load(std::memory_order_relaxed), m_nSecond, m_bBirdOut.load(std::memory_order_relaxed)};
}

// Takes the same tick step as Draw, so a frame left out still sounds its tick.
void CClockVantrel::SkipFrame(float fSeconds) { PlayTicks(fSeconds, m_bBirdOut.load(std::memory_order_relaxed)); }

void CClockVantrel::Draw(float fSeconds)
{
    PlayTicks(fSeconds, m_bBirdOut.load(std::memory_order_relaxed));

    // The scissor box limits the clear too, so pixels outside it survive a partial redraw.
    glClear(GL_COLOR_BUFFER_BIT);

    glPushMatrix();
    glTranslatef(kPendulumX, kPendulumY, 0.0f);
    glRotated(kPendulumDegrees * PendulumSwing(fSeconds), 0.0, 0.0, 1.0);
    glCallList(m_nListBase + kListPendulum);
    glPopMatrix();

    // Must follow the pendulum: the mask trims what is already in the frame, and a pendulum drawn
    // later would cover the case.
    glCallList(m_nListBase + kListCase);

    if (DrawsWholePicture() && m_nBannerList != 0)
        glCallList(m_nBannerList);
    // Back to front: the bird, the hands, then the cap over their pivot.
    if (DrawsHands()) {
        if (m_bBirdOut.load(std::memory_order_relaxed))
            glCallList(m_nListBase + kListBird);
        DrawHands(kHands, m_nListBase);
        glCallList(m_nListBase + kListCap);
    }

    RedrawStepAfterDraw();
}

void CClockVantrel::Update()
{
    // Read before TakeSnapshot overwrites it, since the call is triggered by comparing the old
    // minute with the new.
    const int nPrevMinute = m_nMinute.load(std::memory_order_relaxed);
    TakeSnapshot();
    if (!IsQuietNow() &&
        BirdCallDue(nPrevMinute, m_nMinute.load(std::memory_order_relaxed), m_bBellHours, m_bBellHalfHours)) {
        // Out before the task starts: a Draw of this frame must not start a tick that would cut the
        // call's first sound, however late the task's thread gets to run.
        m_bBirdOut.store(true, std::memory_order_relaxed);
        // Without a task nobody else would clear the flag, leaving the bird out and the ticks
        // silent.
        if (!StartChimeTask(BirdCallTask, this))
            m_bBirdOut.store(false, std::memory_order_relaxed);
    }
    RedrawStepAfterUpdate();
}

void BirdCallTask(void* pModel)
{
    // The task uses this pointer up to its last line, so the model has to outlive it.
    auto* pClock = static_cast<CClockVantrel*>(pModel);
    if (ChimePause(500)) {
        // Every value is read after the pause, from the snapshot that Update keeps current.
        const BirdCallSequence calls = BirdCallSounds(
            pClock->m_nMinute.load(std::memory_order_relaxed), pClock->m_nHour.load(std::memory_order_relaxed),
            pClock->m_nDay.load(std::memory_order_relaxed), pClock->m_nMonth.load(std::memory_order_relaxed));
        for (int i = 0; i < calls.nCount; ++i)
            ChimePlay(calls.anSounds[i]);
    }
    // Reached also when ChimePause returns false and the calls are skipped, so the bird goes in
    // and ticks may resume either way.
    pClock->m_bBirdOut.store(false, std::memory_order_relaxed);
}
