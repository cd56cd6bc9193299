// The bird clock: its lists, its frame, its update and the bird's call thread.
#include "clocks/ClockVantrel.h"

#include "assets/png_texture.h"
#include "clocks/bird_calls.h"
#include "clocks/chime_tasks.h"
#include "gl_api.h"

CClockVantrel::CClockVantrel() : CClock(kBirdClockBoxes) {}

const CClock::Picture<CClockVantrel> CClockVantrel::kPictures[7] = {
    {100, PNG_SOLID, true, &CClockVantrel::m_nCaseTexture, "case"},
    {101, PNG_ALPHA, true, &CClockVantrel::m_nBirdTexture, "bird"},
    {102, PNG_ALPHA, true, &CClockVantrel::m_nPendulumTexture, "pendulum"},
    {103, PNG_ALPHA, true, &CClockVantrel::m_nMinuteHandTexture, "minute hand"},
    {104, PNG_ALPHA, true, &CClockVantrel::m_nHourHandTexture, "hour hand"},
    {107, PNG_SOLID, true, &CClockVantrel::m_nMaskTexture, "mask"},
    {105, PNG_ALPHA, false, &CClockVantrel::m_nCapTexture, "cap"},
};

bool CClockVantrel::Init()
{
    // Cleared before the shared start, which runs Update and may start a call that sets the flag;
    // clearing it later would hide that call's bird.
    m_bBirdOut.store(false, std::memory_order_relaxed);
    if (!InitPicturesAndLists(kPictures, kListCount))
        return false;

    CompileMaskedList(m_nListBase + kListCase, m_nMaskTexture, m_nCaseTexture, 64.5f, -46.0f, 512.0f, 512.0f);

    glNewList(m_nListBase + kListPendulum, GL_COMPILE);
    glPushAttrib(GL_ENABLE_BIT);
    // Written without blending, whatever its alpha; the case drawn over it then decides where it
    // shows.
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, m_nPendulumTexture);
    // Half of the quad's width of 72, so the picture is centred on the pivot. The move stays on
    // the matrix until Draw pops it.
    glTranslatef(-36.0f, 0.0f, 0.0f);
    StandardQuad(72.0f, 144.0f);
    glPopAttrib();
    glEndList();

    CompileQuadList(m_nListBase + kListBird, m_nBirdTexture, 307.5f, 137.0f, 64.0f, 64.0f, true);
    CompileQuadList(m_nListBase + kListHourHand, m_nHourHandTexture, -30.2f, -6.0f, 51.0f, 12.7f, false);
    CompileQuadList(m_nListBase + kListMinuteHand, m_nMinuteHandTexture, -41.0f, -7.0f, 48.0f, 24.0f, false);
    // Centred on the hands' pivot: 319 + 4 = 323 and 231 + 4 = 235.
    CompileQuadList(m_nListBase + kListCap, m_nCapTexture, 319.0f, 231.0f, 8.0f, 8.0f, true);

    // The update step inside the shared start may have moved the state on; the first frame has to
    // draw everything.
    m_nRedrawState = kRedrawFull;
    return true;
}

FrameInputs CClockVantrel::FrameInputsAt(float fSeconds) const
{
    return {PendulumSwing(fSeconds), m_nHour.load(std::memory_order_relaxed),
            m_nMinute.load(std::memory_order_relaxed), m_nSecond, m_bBirdOut.load(std::memory_order_relaxed)};
}

void CClockVantrel::SkipFrame(float fSeconds) { PlayTicks(fSeconds, m_bBirdOut.load(std::memory_order_relaxed)); }

void CClockVantrel::Draw(float fSeconds)
{
    PlayTicks(fSeconds, m_bBirdOut.load(std::memory_order_relaxed));

    // The scissor test limits the clear as well, so a partial frame keeps the pixels outside its
    // box.
    glClear(GL_COLOR_BUFFER_BIT);

    TurnPendulum(kPendulum, PendulumSwing(fSeconds));
    glCallList(m_nListBase + kListPendulum);
    glPopMatrix();

    // Has to follow the pendulum: the mask keeps those pixels where it is white and blacks them
    // out under the case.
    glCallList(m_nListBase + kListCase);

    if (DrawsWholePicture() && m_nBannerList != 0)
        glCallList(m_nBannerList);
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
    // The lambda captures nothing, so it converts to the plain function pointer; it reads the new
    // minute from the snapshot just taken.
    UpdateAndStartTask(
        [](const CClock& clock, int32_t nPrevMinute) {
            return BirdCallDue(nPrevMinute, clock.m_nMinute.load(std::memory_order_relaxed), clock.m_bBellHours,
                               clock.m_bBellHalfHours);
        },
        m_bBirdOut, BirdCallTask);
}

void BirdCallTask(void* pModel)
{
    auto* pClock = static_cast<CClockVantrel*>(pModel);
    if (ChimePause(500)) {
        // Every value is read after the pause, from the snapshot that Update keeps current.
        const BirdCallSequence calls = BirdCallSounds(
            pClock->m_nMinute.load(std::memory_order_relaxed), pClock->m_nHour.load(std::memory_order_relaxed),
            pClock->m_nDay.load(std::memory_order_relaxed), pClock->m_nMonth.load(std::memory_order_relaxed));
        for (int i = 0; i < calls.nCount; ++i)
            ChimePlay(calls.anSounds[i]);
    }
    // Reached also when the pause returns false, or the bird would stay out and the ticks silent.
    // This thread makes no GL calls itself: Draw reads the flag and leaves the bird out.
    pClock->m_bBirdOut.store(false, std::memory_order_relaxed);
}
