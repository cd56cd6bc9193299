// What all clock models share: the snapshot, the standard quad, the banner, the start of Init,
// the lists built of quads, the wall clocks' pendulum and task start, the redraw step's GL side.
#include "clocks/Clock.h"

#include "clocks/chime_tasks.h"
#include "clocks/hand_angles.h"
#include "clocks/local_time.h"
#include "clocks/quiet_hours.h"
#include "clocks/sound_player.h"
#include "gl_api.h"

namespace {

uint32_t GenLists(int32_t nCount) { return glGenLists(nCount); }

} // namespace

uint32_t (*g_pfnReserveLists)(int32_t nCount) = GenLists;

CClock::CClock(const RedrawBoxes& boxes)
    : m_bTicTac(false), m_bBellHours(false), m_bBellHalfHours(false), m_bBellQuarterHours(false),
      m_bQuietHours(false), m_nQuietFrom(0), m_nQuietUntil(0), m_nHour(0), m_nMinute(0), m_nSecond(0),
      m_nDay(0), m_nMonth(0), m_nYear(0), m_nViewWidth(0), m_nViewHeight(0), m_nViewX(0), m_nViewY(0),
      m_bBufferKept(0), m_nBannerList(0), m_nListBase(0), m_nRedrawCount(0), m_ticks(), m_nRedrawState(kRedrawFull),
      m_redrawBoxes(boxes)
{
    // The first Update compares its minute with this one: created at 10:59:58 and updated at
    // 11:00:01, the model sees 59 turn to 0; created at 11:00:10, it sees 0 both times. A failed
    // read leaves 0.
    LocalTime time;
    if (ReadLocalTime(time))
        m_nMinute.store(time.nMinute, std::memory_order_relaxed);
}

CClock::~CClock() = default;

bool CClock::BuildBanner()
{
    const GLuint nTexture = LoadPngTextureForView(kBannerPicture, PNG_SOLID, m_nViewWidth, m_nViewHeight);
    // Without a list the banner is missing, as it is when its picture does not load: nothing
    // goes to list 0, whose commands would be drawn at once instead of compiled.
    m_nBannerList = g_pfnReserveLists(1);
    if (m_nBannerList != 0)
        CompileQuadList(m_nBannerList, nTexture, 5.0f, 420.0f, 132.0f, 54.0f, true);
    // Virtual, so the model's own Update runs here, before its pictures are loaded and its lists
    // are reserved. An override must not rely on either, and it may already start a chime task.
    Update();
    return true;
}

bool CClock::InitPicturesAndLists(const TextureRequest* pForView, size_t nForView, const TextureRequest* pCatalogue,
                                  size_t nCatalogue, uint32_t nListCount)
{
    if (!BuildBanner())
        return false;
    LoadPngTexturesForView(pForView, nForView, m_nViewWidth, m_nViewHeight);
    for (size_t i = 0; i < nCatalogue; ++i)
        *pCatalogue[i].pnTexture = LoadPngTexture(pCatalogue[i].nResourceId, pCatalogue[i].nMode);
    m_nListBase = g_pfnReserveLists(static_cast<int32_t>(nListCount));
    // A base of 0 fails Init, because the model's lists are numbered upward from it and would fall
    // on names not reserved for it.
    return m_nListBase != 0;
}

void CClock::CompileQuadList(uint32_t nList, uint32_t nTexture, float fX, float fY, float fWidth, float fHeight,
                             bool bKeepOrigin) const
{
    glNewList(nList, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, nTexture);
    if (bKeepOrigin)
        glPushMatrix();
    glTranslatef(fX, fY, 0.0f);
    StandardQuad(fWidth, fHeight);
    if (bKeepOrigin)
        glPopMatrix();
    glEndList();
}

void CClock::CompileMaskedList(uint32_t nList, uint32_t nMaskTexture, uint32_t nTexture, float fX, float fY,
                               float fWidth, float fHeight) const
{
    glNewList(nList, GL_COMPILE);
    glPushMatrix();
    // Saves the blend function and the blend switch. The list does not turn blending on itself, so
    // the caller must have it on.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glTranslatef(fX, fY, 0.0f);
    glBindTexture(GL_TEXTURE_2D, nMaskTexture);
    // The result is the mask times what is there: over 0.6, a white mask texel leaves 0.6 and a
    // black one leaves 0.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    StandardQuad(fWidth, fHeight);
    glBindTexture(GL_TEXTURE_2D, nTexture);
    // Adds the picture: 0.4 over the blacked-out 0 gives 0.4, and black picture texels over the
    // kept 0.6 leave 0.6. The mask must come first, or it would black out the picture itself.
    glBlendFunc(GL_ONE, GL_ONE);
    StandardQuad(fWidth, fHeight);
    glPopAttrib();
    glPopMatrix();
    glEndList();
}

void CClock::TurnPendulum(const PendulumLayout& pendulum, float fSwing)
{
    glPushMatrix();
    // Move first, then turn, so that the rotation is about the pivot. With dDegrees 12 and fSwing
    // -0.5 the turn is -6 degrees.
    glTranslatef(pendulum.fX, pendulum.fY, 0.0f);
    glRotated(pendulum.dDegrees * fSwing, 0.0, 0.0, 1.0);
}

void CClock::UpdateAndStartTask(bool (*pfnDue)(const CClock& clock, int32_t nPrevMinute), std::atomic<bool>& bBusy,
                                void (*pfnTask)(void* pModel))
{
    // Must be read before TakeSnapshot overwrites it. When the time cannot be read, the old and
    // the new minute are equal.
    const int32_t nPrevMinute = m_nMinute.load(std::memory_order_relaxed);
    TakeSnapshot();
    if (!IsQuietNow() && pfnDue(*this, nPrevMinute)) {
        // The task clears this flag when it ends. Set after the start, it could overwrite the
        // clearing by a task that had already finished, and stay true.
        bBusy.store(true, std::memory_order_relaxed);
        if (!StartChimeTask(pfnTask, this))
            bBusy.store(false, std::memory_order_relaxed);
    }
    RedrawStepAfterUpdate();
}

void CClock::TakeSnapshot()
{
    LocalTime time;
    if (!ReadLocalTime(time))
        return;
    m_nHour.store(time.nHour, std::memory_order_relaxed);
    m_nMinute.store(time.nMinute, std::memory_order_relaxed);
    m_nSecond = time.nSecond;
    m_nDay.store(time.nDay, std::memory_order_relaxed);
    m_nMonth.store(time.nMonth, std::memory_order_relaxed);
    m_nYear = time.nYear;
}

bool CClock::IsQuietNow() const
{
    const int nMinuteOfDay =
        m_nHour.load(std::memory_order_relaxed) * 60 + m_nMinute.load(std::memory_order_relaxed);
    return m_bQuietHours && IsQuietMinute(nMinuteOfDay, m_nQuietFrom, m_nQuietUntil);
}

void CClock::StandardQuad(float fWidth, float fHeight)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, fHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fWidth, fHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fWidth, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glEnd();
}

void CClock::RedrawWholeView() { ApplyRedrawStep({kRedrawFull, kScissorOff}); }

void CClock::RedrawAtLeast(RedrawReach reach)
{
    // The comparison needs the reach values to grow with the area redrawn. A smaller or equal
    // request leaves the state alone, so it cannot shrink a redraw already due.
    if (reach <= NextRedraw())
        return;
    // The back states draw what their full and hands states draw, and then go back to the swing.
    if (reach == kReachWhole)
        ApplyRedrawStep({kRedrawFullBack, kScissorOff});
    else
        ApplyRedrawStep({kRedrawHandsBack, kScissorHandsBox});
}

ScissorBox CClock::NextRedrawBox(bool& bWhole) const
{
    const RedrawReach reach = NextRedraw();
    bWhole = reach == kReachWhole;
    if (bWhole)
        return {m_nViewX, m_nViewY, m_nViewWidth, m_nViewHeight};
    // Must match the sums in ApplyRedrawStep, or the box reported would not be the one that the
    // scissor test lets through.
    const ScissorBox pixels =
        BoxToPixels(reach == kReachHands ? m_redrawBoxes.hands : m_redrawBoxes.swing, m_nViewWidth, m_nViewHeight);
    return {m_nViewX + pixels.nX, m_nViewY + pixels.nY, pixels.nWidth, pixels.nHeight};
}

bool CClock::DrawsWholePicture() const
{
    return m_nRedrawState == kRedrawFull || m_nRedrawState == kRedrawFullBack;
}

bool CClock::DrawsHands() const
{
    return DrawsWholePicture() || m_nRedrawState == kRedrawHands || m_nRedrawState == kRedrawHandsBack;
}

void CClock::PlayTicks(float fSeconds, bool bHeldBack)
{
    if (!m_bTicTac || bHeldBack || IsQuietNow())
        return;
    const unsigned nTicks = DetectTicks(m_ticks, fSeconds);
    if (nTicks & kTickTic)
        PlayClockSound(kSoundTic, kPlayAsync);
    if (nTicks & kTickTac)
        PlayClockSound(kSoundTac, kPlayAsync);
}

void CClock::DrawHands(const HandsLayout& hands, uint32_t nListBase) const
{
    const int nHour = m_nHour.load(std::memory_order_relaxed);
    const int nMinute = m_nMinute.load(std::memory_order_relaxed);
    glPushMatrix();
    glTranslatef(hands.fHourX, hands.fHourY, 0.0f);
    glRotated(HourHandAngle(nHour, nMinute, hands.dOffset), 0.0, 0.0, 1.0);
    // A hand's list leaves its own move on the matrix, so each hand needs its push and pop;
    // without them the minute hand would start from the hour hand's turned frame.
    glCallList(nListBase + hands.nHourList);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(hands.fMinuteX, hands.fMinuteY, 0.0f);
    glRotated(MinuteHandAngle(nMinute, m_nSecond, hands.dOffset), 0.0, 0.0, 1.0);
    glCallList(nListBase + hands.nMinuteList);
    glPopMatrix();
}

void CClock::RedrawStepAfterDraw()
{
    // Must come after the drawing: DrawsWholePicture and DrawsHands read the state that this
    // replaces, and the scissor box set here is for the next frame.
    ApplyRedrawStep(TakeDrawStep(m_nRedrawState, m_bBufferKept != 0, m_nRedrawCount));
}

void CClock::RedrawStepAfterUpdate() { ApplyRedrawStep(TakeUpdateStep(m_nRedrawState, m_nRedrawCount)); }

void CClock::ApplyRedrawStep(const RedrawStep& step)
{
    m_nRedrawState = step.nNextState;
    if (step.change == kScissorUnchanged)
        return;
    if (step.change == kScissorOff) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ScissorBox& box = step.change == kScissorSwingBox ? m_redrawBoxes.swing : m_redrawBoxes.hands;
    const ScissorBox pixels = BoxToPixels(box, m_nViewWidth, m_nViewHeight);
    glEnable(GL_SCISSOR_TEST);
    // glScissor counts window pixels from the bottom left, so the view's origin is added: with
    // m_nViewX at 100, a box at 20 starts at 120.
    glScissor(m_nViewX + pixels.nX, m_nViewY + pixels.nY, pixels.nWidth, pixels.nHeight);
}
