// The alarm clock drawn with a real OpenGL context and read back, with the time and the sound
// player replaced by the tests.
#include "clocks/ClockMickey.h"
#include "clock_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// Every bell switch is on: the clock must ignore them.
using AlarmClockTest = ClockTest<CClockMickey>;

struct TextureShape {
    GLint nWidth = 0, nHeight = 0, nFormat = 0;
};

TextureShape ShapeOf(GLuint nTexture)
{
    TextureShape shape;
    glBindTexture(GL_TEXTURE_2D, nTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &shape.nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &shape.nHeight);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &shape.nFormat);
    return shape;
}

bool HasAlpha(const TextureShape& shape)
{
    return shape.nFormat == GL_RGBA || shape.nFormat == GL_RGBA8 || shape.nFormat == 4;
}

TEST_F(AlarmClockTest, InitLoadsFourPicturesBuildsFourListsAndStartsTheLoop)
{
    Start(640, 480, true, true);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{142, kPlayAsyncLoop, false}}));
    EXPECT_EQ(m_pClock->m_nRedrawState, kRedrawFull);
    EXPECT_EQ(g_testTime.nHour, m_pClock->m_nHour.load()) << "the first snapshot is taken inside Init";

    // Each picture of the model's table, by its id.
    struct Case {
        uint16_t nId;
        int nWidth, nHeight;
        bool bAlpha;
        const char* pszName;
    };
    const Case aCases[] = {{147, 512, 512, false, "clock (147)"},
                           {145, 128, 64, true, "short arm (145)"},
                           {146, 256, 64, true, "long arm (146)"},
                           {144, 128, 128, true, "head (144)"}};
    ASSERT_EQ(std::size(CClockMickey::kPictures), std::size(aCases));
    for (const Case& c : aCases) {
        const auto* pPicture = std::find_if(std::begin(CClockMickey::kPictures), std::end(CClockMickey::kPictures),
                                            [&](const auto& picture) { return picture.nResourceId == c.nId; });
        ASSERT_NE(pPicture, std::end(CClockMickey::kPictures)) << c.pszName;
        const uint32_t nTexture = m_pClock->*pPicture->pnTexture;
        ASSERT_NE(nTexture, 0u) << c.pszName;
        const TextureShape shape = ShapeOf(nTexture);
        EXPECT_EQ(shape.nWidth, c.nWidth) << c.pszName;
        EXPECT_EQ(shape.nHeight, c.nHeight) << c.pszName;
        EXPECT_EQ(HasAlpha(shape), c.bAlpha) << c.pszName;
    }
    EXPECT_EQ(CClockMickey::kListCount, 4u);
    for (uint32_t n = 0; n < CClockMickey::kListCount; ++n)
        EXPECT_TRUE(glIsList(m_pClock->m_nListBase + n)) << "list base + " << n;
    EXPECT_NE(m_pClock->m_nBannerList, 0u) << "the banner is built even though it is never shown";
}

TEST_F(AlarmClockTest, SilentWithTheTickSwitchOff)
{
    Start(640, 480, true, false);
    for (float fSeconds : {0.1f, 0.6f, 1.1f})
        DrawFull(fSeconds);
    EXPECT_TRUE(TakeSounds().empty());
}

// The player may drop the loop or lose it later (on Linux: another instance holds the display's
// sounds, or the sound server is away): the model asks for it again at its next update, once,
// and never while it plays.
TEST_F(AlarmClockTest, ALoopThePlayerLostIsAskedForAgainAtTheNextUpdate)
{
    Start(640, 480, true, true);
    TakeSounds();
    SetTime(10, 8, 31);
    SetTime(10, 8, 32);
    EXPECT_TRUE(TakeSounds().empty()) << "asked for again while it plays";
    StopClockSound(); // the loop lost behind the model's back
    SetTime(10, 8, 33);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{142, kPlayAsyncLoop, false}}));
    SetTime(10, 8, 34);
    EXPECT_TRUE(TakeSounds().empty()) << "asked for again once it plays";
}

// The quiet time stops the loop when it begins and starts it again when it ends; nothing is
// asked for inside it.
TEST_F(AlarmClockTest, TheQuietTimeStopsTheLoopUntilItEnds)
{
    Start(640, 480, true, true);
    m_pClock->m_bQuietHours = true;
    m_pClock->m_nQuietFrom = 10 * 60 + 9;
    m_pClock->m_nQuietUntil = 10 * 60 + 10;
    TakeSounds();
    SetTime(10, 9, 0);
    EXPECT_FALSE(ClockLoopPlaying()) << "still playing in the quiet time";
    SetTime(10, 9, 30);
    EXPECT_TRUE(TakeSounds().empty()) << "asked for in the quiet time";
    SetTime(10, 10, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{142, kPlayAsyncLoop, false}}));
    EXPECT_TRUE(ClockLoopPlaying());
}

// Every bell switch is on, yet a new minute at :00, :15, :30 or :45 plays nothing and starts no
// task: Update takes the snapshot and the redraw step only. The closed gate would hold a task
// started by mistake in its first sound, where it is counted.
TEST_F(AlarmClockTest, ChimeMinutesPlayNothing)
{
    Start(640, 480, true, true);
    TakeSounds();
    g_bSoundGateOpen = false;
    for (int nMinute : {0, 15, 30, 45}) {
        SetTime(nMinute == 0 ? 11 : 12, (nMinute + 59) % 60, 58);
        SetTime(12, nMinute, 0);
        EXPECT_EQ(m_pClock->m_nMinute.load(), nMinute);
        DrawFull(0.5f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(RunningChimeTasks(), 0);
    EXPECT_TRUE(TakeSounds().empty());
}

// ---------------------------------------------------------------------------------------------
// Geometry, with each picture replaced by an opaque colour: the clock grey, the head red, the
// short arm green and the long arm blue. Every pixel of the frame then tells which part lies on
// top there, and the expected layout follows from the pictures' sizes, their turning points and
// the angles alone.

// Replaces a texture's picture by one opaque colour (nearest filtering, so that no border
// colour is mixed in).
void PaintTexture(GLuint nTexture, uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t abTexel[4] = {r, g, b, 255};
    glBindTexture(GL_TEXTURE_2D, nTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, abTexel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A picture's rectangle on the canvas: turned by an angle about a centre, in the picture's own
// units relative to that centre.
struct Part {
    const char* pszName;
    uint8_t abColour[3];
    double dCentreX, dCentreY, dDegrees;
    double dLeft, dTop, dRight, dBottom;
};

enum Where { kInside, kOutside, kOnEdge };

// Where a canvas point lies against a part, with a margin of 1.5 units either side of its edges.
Where Locate(const Part& part, double dX, double dY)
{
    const double dRadians = -part.dDegrees * 3.14159265358979 / 180.0;
    const double dDx = dX - part.dCentreX, dDy = dY - part.dCentreY;
    const double dU = dDx * std::cos(dRadians) - dDy * std::sin(dRadians);
    const double dV = dDx * std::sin(dRadians) + dDy * std::cos(dRadians);
    const double dInside =
        std::min(std::min(dU - part.dLeft, part.dRight - dU), std::min(dV - part.dTop, part.dBottom - dV));
    if (dInside > 1.5)
        return kInside;
    return dInside < -1.5 ? kOutside : kOnEdge;
}

TEST_F(AlarmClockTest, ArmsAndHeadLieWhereTheTimeAndTheQuarterSecondPutThem)
{
    Start();
    PaintTexture(m_pClock->m_nClockTexture, 128, 128, 128);
    PaintTexture(m_pClock->m_nHeadTexture, 255, 0, 0);
    PaintTexture(m_pClock->m_nHourHandTexture, 0, 255, 0);
    PaintTexture(m_pClock->m_nMinuteHandTexture, 0, 0, 255);

    struct Case {
        int nHour, nMinute, nSecond;
        float fSeconds;
        double dHourArm, dMinuteArm, dHead; // turns in degrees: -90 points an arm at twelve
    };
    const Case aCases[] = {
        {0, 0, 0, 0.1f, -90, -90, 10},        // both arms straight up; first quarter: right
        {6, 30, 0, 7.3f, 105, 90, -10},       // long arm straight down; second quarter: left
        {18, 30, 0, 2.6f, 465, 90, 10},       // hour 18 where hour 6 is; third quarter: right
        {10, 59, 59, 12.8f, 239.5, 269.9, -10}, // fourth quarter: left
        {3, 15, 30, 3.25f, 7.5, 3, -10},      // a quarter exactly: left
        {9, 45, 0, 5.5f, 202.5, 180, -10},    // a half exactly: left
        {21, 0, 0, 5.75f, 540, -90, -10},     // three quarters exactly: left
    };
    for (const Case& c : aCases) {
        SetTime(c.nHour, c.nMinute, c.nSecond);
        const Frame frame = DrawFull(c.fSeconds);
        // From the front: long arm, short arm, head, clock.
        const Part aParts[] = {
            {"long arm", {0, 0, 255}, 313, 264, c.dMinuteArm, -80, -31, 176, 33},
            {"short arm", {0, 255, 0}, 313, 263, c.dHourArm, -24, -24, 104, 40},
            {"head", {255, 0, 0}, 316, 187, c.dHead, -64, -64, 64, 64},
            {"clock", {128, 128, 128}, 64, -16, 0, 0, 0, 512, 512},
        };
        int nChecked = 0, nWrong = 0;
        std::ostringstream firstWrong;
        for (int nY = 0; nY < 480; nY += 2) {
            for (int nX = 0; nX < 640; nX += 2) {
                const double dX = nX + 0.5, dY = nY + 0.5;
                const uint8_t abBlack[3] = {0, 0, 0};
                const uint8_t* pExpected = abBlack;
                const char* pszExpected = "background";
                bool bClear = true;
                for (const Part& part : aParts) {
                    const Where where = Locate(part, dX, dY);
                    if (where == kOutside)
                        continue;
                    bClear = where == kInside;
                    pExpected = part.abColour;
                    pszExpected = part.pszName;
                    break;
                }
                if (!bClear)
                    continue; // on the edge of the part on top
                ++nChecked;
                const uint8_t* pSeen = frame.RgbAt(dX, dY);
                if (std::abs(pSeen[0] - pExpected[0]) + std::abs(pSeen[1] - pExpected[1]) +
                        std::abs(pSeen[2] - pExpected[2]) <= 6)
                    continue;
                if (nWrong++ == 0)
                    firstWrong << " first at (" << nX << ", " << nY << "): " << pszExpected << " expected, seen "
                               << int(pSeen[0]) << "," << int(pSeen[1]) << "," << int(pSeen[2]);
            }
        }
        EXPECT_GT(nChecked, 70000);
        EXPECT_EQ(nWrong, 0) << c.nHour << ":" << c.nMinute << ":" << c.nSecond << " at " << c.fSeconds << " s,"
                             << firstWrong.str();
    }
}

// With the real pictures: hour 18 shows exactly what hour 6 shows, and a frame leaves the
// matrix stacks and the blend state as it found them.
TEST_F(AlarmClockTest, HourEighteenIsHourSixAndTheStateIsLeftAsFound)
{
    Start();
    SetTime(6, 30, 0);
    const Frame morning = DrawFull(0.6f);
    SetTime(18, 30, 0);
    const Frame evening = DrawFull(0.6f);
    // The turns 105 and 465 give rotation matrices a rounding apart: at most a pixel or two on an
    // arm's edge may come out differently.
    EXPECT_LE(CompareFrames(morning, evening).nDiffering, 4);

    for (int32_t nState : {kRedrawFull, kRedrawHands, kRedrawSwing}) {
        DrawInState(nState, 0.3f);
        GLint nModelview = 0, nProjection = 0, nTexture = 0, nMode = 0, nSource = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &nModelview);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &nProjection);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &nTexture);
        glGetIntegerv(GL_MATRIX_MODE, &nMode);
        glGetIntegerv(GL_BLEND_SRC, &nSource);
        EXPECT_EQ(nModelview, 1) << nState;
        EXPECT_EQ(nProjection, 1) << nState;
        EXPECT_EQ(nTexture, 1) << nState;
        EXPECT_EQ(nMode, GL_MODELVIEW) << nState;
        EXPECT_EQ(nSource, GL_SRC_ALPHA) << nState;
        GLfloat afMatrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, afMatrix);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(afMatrix[i], (i % 5 == 0) ? 1.0f : 0.0f) << nState;
    }
}

// The banner's place, left of the clock picture, stays black in every redraw state.
TEST_F(AlarmClockTest, NoBannerInAnyRedrawState)
{
    Start();
    auto litPixels = [](const Frame& frame) {
        int nLit = 0;
        for (double y = 420.5; y < 474; y += 1)
            for (double x = 5.5; x < 64; x += 1)
                nLit += frame.At(x, y) > 8;
        return nLit;
    };
    for (int32_t nState : {kRedrawFull, kRedrawFullBack, kRedrawHands, kRedrawHandsBack, kRedrawSwing})
        EXPECT_EQ(litPixels(DrawInState(nState, 0.2f)), 0) << "state " << nState;
    // The banner would light that place: the check sees it when it is there.
    glLoadIdentity();
    glCallList(m_pClock->m_nBannerList);
    EXPECT_GT(litPixels(ReadFrame(m_nWidth, m_nHeight)), 59 * 54 / 10);
}

// The redraw cycle with this clock's counter and boxes, at 1024 by 768.
TEST_F(AlarmClockTest, RedrawStepsUseTheHeadAndHandsBoxes)
{
    Start(1024, 768, true);
    auto scissor = []() {
        GLint anBox[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, anBox);
        return std::vector<GLint>(anBox, anBox + 4);
    };
    glLoadIdentity();
    m_pClock->Draw(0.0f);
    EXPECT_EQ(m_pClock->m_nRedrawState, kRedrawSwing);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(scissor(), (std::vector<GLint>{403, 369, 198, 160})) << "swing box around the head";
    EXPECT_EQ(m_pClock->m_nRedrawCount, 1u);
    m_pClock->Update();
    EXPECT_EQ(m_pClock->m_nRedrawState, kRedrawHands);
    EXPECT_EQ(scissor(), (std::vector<GLint>{288, 128, 432, 432})) << "hands box";
    EXPECT_EQ(m_pClock->m_nRedrawCount, 2u);
    m_pClock->m_nRedrawCount = 100;
    m_pClock->m_nRedrawState = kRedrawSwing;
    m_pClock->Update();
    EXPECT_EQ(m_pClock->m_nRedrawState, kRedrawFull);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(m_pClock->m_nRedrawCount, 0u);
}

} // namespace
