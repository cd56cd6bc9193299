// The Westminster clock: its lists, its frame, its update and the chime thread.
#include "clocks/ClockWestminster.h"

#include "assets/png_texture.h"
#include "clocks/chime_tasks.h"
#include "clocks/westminster_chimes.h"
#include "gl_api.h"

CClockWestminster::CClockWestminster() : CClock(kWestminsterBoxes) {}

const CClock::Picture<CClockWestminster> CClockWestminster::kPictures[4] = {
    {134, PNG_SOLID, true, &CClockWestminster::m_nCaseTexture, "case"},
    {131, PNG_SOLID, true, &CClockWestminster::m_nBobTexture, "bob"},
    {132, PNG_ALPHA, true, &CClockWestminster::m_nHandTexture, "hands"},
    {133, PNG_ALPHA, true, &CClockWestminster::m_nMaskTexture, "mask"},
};

bool CClockWestminster::Init()
{
    m_bChiming.store(false, std::memory_order_relaxed);
    if (!InitPicturesAndLists(kPictures, kListCount))
        return false;

    // The rod: a strip of the case's wood, darkened and tinted blue, opaque.
    glNewList(m_nListBase + kListRod, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, m_nCaseTexture);
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glColor3f(0.25f, 0.25f, 0.3f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.05f, 0.2f);
    glVertex2f(-8.0f, 175.0f);
    glTexCoord2f(0.1f, 0.2f);
    glVertex2f(8.0f, 175.0f);
    glTexCoord2f(0.1f, 0.5f);
    glVertex2f(8.0f, 0.0f);
    glTexCoord2f(0.05f, 0.5f);
    glVertex2f(-8.0f, 0.0f);
    glEnd();
    glPopAttrib();
    glEndList();

    // The bob: a sphere flattened to a disc, carrying the quadric's texture coordinates so that
    // a shift of the texture matrix slides the reflection across it. The list leaves its
    // transformations on the modelview matrix: Draw pops them.
    glNewList(m_nListBase + kListBob, GL_COMPILE);
    glPushAttrib(GL_TEXTURE_BIT);
    glTranslatef(0.0f, 195.0f, 0.0f);
    glScalef(1.0f, 1.0f, 0.001f);
    glRotatef(22.5f, 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, m_nBobTexture);
    GLUquadric* pQuadric = gluNewQuadric();
    if (pQuadric) {
        gluQuadricTexture(pQuadric, GL_TRUE);
        gluSphere(pQuadric, 35.0, 4, 4);
        gluDeleteQuadric(pQuadric);
    }
    glPopAttrib();
    glEndList();

    // The case: the mask keeps the frame buffer only behind the glass, then the case is added.
    CompileMaskedList(m_nListBase + kListCase, m_nMaskTexture, m_nCaseTexture, 192.0f, -12.0f, 256.0f, 512.0f);
    CompileQuadList(m_nListBase + kListHourHand, m_nHandTexture, -5.0f, -7.0f, 45.0f, 14.0f, false);
    CompileQuadList(m_nListBase + kListMinuteHand, m_nHandTexture, -7.0f, -7.0f, 65.0f, 14.0f, false);

    m_nRedrawState = kRedrawFull;
    return true;
}

FrameInputs CClockWestminster::FrameInputsAt(float fSeconds) const
{
    return {PendulumSwing(fSeconds), m_nHour.load(std::memory_order_relaxed),
            m_nMinute.load(std::memory_order_relaxed), m_nSecond, false};
}

void CClockWestminster::SkipFrame(float fSeconds) { PlayTicks(fSeconds, m_bChiming.load(std::memory_order_relaxed)); }

void CClockWestminster::Draw(float fSeconds)
{
    PlayTicks(fSeconds, m_bChiming.load(std::memory_order_relaxed));

    glClear(GL_COLOR_BUFFER_BIT);

    const float fSwing = PendulumSwing(fSeconds);
    TurnPendulum(kPendulum, fSwing);
    glCallList(m_nListBase + kListRod);
    // The reflection's shift on the texture matrix, set and taken back here: the frame leaves
    // the modelview matrix selected, as it found it.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(kReflectionShift * fSwing, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glCallList(m_nListBase + kListBob);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    glCallList(m_nListBase + kListCase);

    if (DrawsWholePicture() && m_nBannerList != 0)
        glCallList(m_nBannerList);
    if (DrawsHands())
        DrawHands(kHands, m_nListBase);

    RedrawStepAfterDraw();
}

void CClockWestminster::Update()
{
    UpdateAndStartTask(
        [](const CClock& clock, int32_t nPrevMinute) {
            return WestminsterChimeDue(nPrevMinute, clock.m_nMinute.load(std::memory_order_relaxed),
                                       clock.m_bBellHours, clock.m_bBellHalfHours, clock.m_bBellQuarterHours);
        },
        m_bChiming, WestminsterChimeTask);
}

void WestminsterChimeTask(void* pModel)
{
    auto* pClock = static_cast<CClockWestminster*>(pModel);
    // Read once, at the start: the snapshot that fired the trigger.
    const WestminsterChimeSequence chime = WestminsterChimeSounds(
        pClock->m_nMinute.load(std::memory_order_relaxed), pClock->m_nHour.load(std::memory_order_relaxed));
    for (int i = 0; i < chime.nCount; ++i)
        ChimePlay(chime.anSounds[i]);
    pClock->m_bChiming.store(false, std::memory_order_relaxed);
}
