// The clocks when the context gives out no display list, with a real OpenGL context: a clock
// without lists of its own fails to start and compiles nothing anywhere; a clock without the
// banner's list draws everything but the banner.
#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/win32/saver_shell.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

bool ReadTestTime(LocalTime& time)
{
    time = {10, 8, 30, 16, 11, 2026};
    return true;
}

void IgnoreSound(int, unsigned) {}

int32_t s_nFailingCount = 0; // reservations of this many lists fail

uint32_t ReserveListsUnlessFailing(int32_t nCount) { return nCount == s_nFailingCount ? 0 : glGenLists(nCount); }

// Pixels of the frame that are not black.
int LitPixels(const Frame& frame)
{
    int nLit = 0;
    for (size_t i = 0; i < frame.rgb.size(); i += 3)
        nLit += frame.rgb[i] > 8 || frame.rgb[i + 1] > 8 || frame.rgb[i + 2] > 8;
    return nLit;
}

class DisplayListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pfnReserveLists = g_pfnReserveLists;
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(IgnoreSound);
        ASSERT_TRUE(m_window.Create(640, 480));
    }
    void TearDown() override
    {
        g_pfnReserveLists = m_pfnReserveLists;
        StopChimeTasks();
        delete g_pClock;
        g_pClock = nullptr;
        m_window.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }

    // A new model in the window's context, as the shell makes it, with every sound off.
    CClock* NewClock(int32_t nClock)
    {
        delete g_pClock;
        g_pClock = CreateClock(nClock);
        ResizeView(640, 480);
        InitGLState();
        g_pClock->m_bBufferKept = 1;
        return g_pClock;
    }

    Frame DrawWhole(CClock& clock)
    {
        clock.m_nRedrawState = kRedrawFull;
        glDisable(GL_SCISSOR_TEST);
        glLoadIdentity();
        clock.Draw(0.25f);
        return ReadFrame(640, 480);
    }

    uint32_t (*m_pfnReserveLists)(int32_t nCount) = nullptr;
    GLTestWindow m_window;
};

TEST_F(DisplayListTest, ClockWithoutListsFailsToStartAndCompilesNothing)
{
    // The names that the context gives out first hold empty lists: a model that took list 0 for
    // its first would compile into them, and draw what it meant for list 0 at once.
    const GLuint nHeld = glGenLists(8);
    ASSERT_EQ(nHeld, 1u) << "a fresh context gives out list 1 first";
    for (GLuint n = nHeld; n < nHeld + 8; ++n) {
        glNewList(n, GL_COMPILE);
        glEndList();
    }
    g_pfnReserveLists = [](int32_t nCount) { return nCount > 1 ? 0u : glGenLists(nCount); };
    for (int32_t nClock = 0; nClock <= 2; ++nClock) {
        CClock* pClock = NewClock(nClock);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glGetError();
        EXPECT_FALSE(pClock->Init()) << "clock " << nClock;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "clock " << nClock << ": a list 0 was compiled";
        EXPECT_EQ(LitPixels(ReadFrame(640, 480)), 0) << "clock " << nClock << ": drawn at once in Init";
        glLoadIdentity();
        for (GLuint n = nHeld; n < nHeld + 8; ++n)
            glCallList(n);
        EXPECT_EQ(LitPixels(ReadFrame(640, 480)), 0) << "clock " << nClock << ": compiled into lists not its own";
    }
}

TEST_F(DisplayListTest, ClockWithoutTheBannersListDrawsAllButTheBanner)
{
    for (int32_t nClock = 0; nClock <= 1; ++nClock) {
        g_pfnReserveLists = m_pfnReserveLists;
        CClock* pClock = NewClock(nClock);
        ASSERT_TRUE(pClock->Init());
        const Frame whole = DrawWhole(*pClock);

        s_nFailingCount = 1;
        g_pfnReserveLists = ReserveListsUnlessFailing;
        pClock = NewClock(nClock);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(pClock->Init()) << "clock " << nClock;
        EXPECT_EQ(pClock->m_nBannerList, 0u);
        EXPECT_EQ(LitPixels(ReadFrame(640, 480)), 0) << "clock " << nClock << ": the banner drawn at once in Init";
        glGetError();
        const Frame bare = DrawWhole(*pClock);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "clock " << nClock << ": Draw";
        // The banner covers x 5 to 137 and y 420 to 474.
        EXPECT_GT(Difference(whole, bare, 5, 420, 137, 474), 10000) << "clock " << nClock << ": no banner";
        EXPECT_EQ(Difference(whole, bare, 0, 0, 640, 415), 0) << "clock " << nClock << ": the rest as ever";
    }
}

} // namespace
