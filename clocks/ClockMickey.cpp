// The alarm clock: its lists and looping tick, its frame and its update.
#include "clocks/ClockMickey.h"

#include "assets/png_texture.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "gl_api.h"

CClockMickey::CClockMickey() : CClock(kAlarmClockBoxes) {}

const CClock::Picture<CClockMickey> CClockMickey::kPictures[4] = {
    {147, PNG_SOLID, true, &CClockMickey::m_nClockTexture, "clock"},
    {145, PNG_ALPHA, true, &CClockMickey::m_nHourHandTexture, "short arm"},
    {146, PNG_ALPHA, true, &CClockMickey::m_nMinuteHandTexture, "long arm"},
    {144, PNG_ALPHA, true, &CClockMickey::m_nHeadTexture, "head"},
};

bool CClockMickey::Init()
{
    if (!InitPicturesAndLists(kPictures, kListCount))
        return false;

    CompileQuadList(m_nListBase + kListClock, m_nClockTexture, 0.0f, 0.0f, 512.0f, 512.0f, false);
    CompileQuadList(m_nListBase + kListHourHand, m_nHourHandTexture, -24.0f, -24.0f, 128.0f, 64.0f, false);
    CompileQuadList(m_nListBase + kListMinuteHand, m_nMinuteHandTexture, -80.0f, -31.0f, 256.0f, 64.0f, false);
    CompileQuadList(m_nListBase + kListHead, m_nHeadTexture, -64.0f, -64.0f, 128.0f, 128.0f, false);

    KeepLoopInStep();
    m_bInitDone = true;

    m_nRedrawState = kRedrawFull;
    return true;
}

void CClockMickey::Draw(float fSeconds)
{
    const float fFraction = FractionOf(fSeconds);
    glClear(GL_COLOR_BUFFER_BIT);

    // The same picture in every redraw state: the scissor box alone limits what changes.
    glPushMatrix();
    glTranslatef(kClockX, kClockY, 0.0f);
    glCallList(m_nListBase + kListClock);

    glPushMatrix();
    glTranslatef(kHeadX, kHeadY, 0.0f);
    glRotated(HeadAngle(fFraction), 0.0, 0.0, 1.0);
    glCallList(m_nListBase + kListHead);
    glPopMatrix();

    DrawHands(kHands, m_nListBase);

    glPopMatrix();

    RedrawStepAfterDraw();
}

FrameInputs CClockMickey::FrameInputsAt(float fSeconds) const
{
    return {static_cast<float>(HeadAngle(FractionOf(fSeconds))), m_nHour.load(std::memory_order_relaxed),
            m_nMinute.load(std::memory_order_relaxed), m_nSecond, false};
}

// The ticking loop plays by itself: a frame left out has nothing else to do.
void CClockMickey::SkipFrame(float) {}

void CClockMickey::Update()
{
    // No chime trigger: the bell switches mean nothing to this clock.
    TakeSnapshot();
    if (m_bInitDone)
        KeepLoopInStep();
    RedrawStepAfterUpdate();
}

void CClockMickey::KeepLoopInStep()
{
    const bool bWanted = m_bTicTac && !IsQuietNow();
    // The player may drop the loop or lose it (on Linux: another instance holds the display's
    // sounds, the sound server is away or restarting): asked for again at every update until it
    // plays.
    if (bWanted && !(m_bLooping && ClockLoopPlaying()))
        PlayClockSound(kSoundAlarmTicking, kPlayAsyncLoop);
    else if (!bWanted && m_bLooping)
        StopClockSound();
    m_bLooping = bWanted;
}
