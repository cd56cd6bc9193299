// Pictures at the size that suits the view, with a real OpenGL context: the texture each view
// size gives, and every clock drawn from its larger pictures, and from the catalogue's when the
// larger ones cannot be loaded.
#include "assets/png_texture.h"
#include "clocks/Clock.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "shell/saver_shell.h"
#include "clock_frames.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

bool ReadTestTime(LocalTime& time)
{
    time = {10, 8, 30, 16, 11, 2026};
    return true;
}

void IgnoreSound(int, unsigned) {}

unsigned int FailToLoad(uint16_t, int) { return 0; }

struct TextureSize {
    int nWidth, nHeight;
};

TextureSize BoundTextureSize()
{
    TextureSize size{};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.nHeight);
    return size;
}

class CrispTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLocalTimeSource(ReadTestTime);
        SetSoundSink(IgnoreSound);
    }
    void TearDown() override
    {
        g_pfnLoadLargerPicture = LoadPngTexture;
        StopChimeTasks();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }

    // The clock initialised for a view of the given size and drawn whole into a 640 by 480
    // window: only the pictures behind its quads differ from one view size to another.
    static Frame DrawClock(int nClock, int nViewWidth, int nViewHeight)
    {
        GLTestWindow window;
        EXPECT_TRUE(window.Create(640, 480));
        CClock* pClock = CreateClock(nClock);
        g_pClock = pClock;
        ResizeView(640, 480);
        InitGLState();
        pClock->m_bBufferKept = 1;
        pClock->m_nViewWidth = nViewWidth;
        pClock->m_nViewHeight = nViewHeight;
        EXPECT_TRUE(pClock->Init());
        pClock->m_nViewWidth = 640;
        pClock->m_nViewHeight = 480;
        pClock->m_nRedrawState = kRedrawFull;
        glDisable(GL_SCISSOR_TEST);
        glLoadIdentity();
        pClock->Draw(0.25f);
        Frame frame = ReadFrame(640, 480);
        StopChimeTasks();
        delete pClock;
        g_pClock = nullptr;
        window.Destroy();
        return frame;
    }
};

// The Westminster case (256 by 512) as each view size loads it.
TEST_F(CrispTest, EachViewSizeTakesTheSmallestPictureWithATexelPerPixel)
{
    struct Case {
        int nViewWidth, nViewHeight;
        TextureSize expected;
    };
    const Case kCases[] = {
        {152, 112, {256, 512}},    {640, 480, {256, 512}},    {1024, 768, {512, 1024}},
        {1280, 960, {512, 1024}},  {1280, 1024, {1024, 2048}}, {1920, 1080, {1024, 2048}},
        {3840, 2160, {1024, 2048}}, {7680, 4320, {1024, 2048}},
    };
    GLTestWindow window;
    ASSERT_TRUE(window.Create(64, 64));
    for (const Case& c : kCases) {
        const unsigned int nTexture = LoadPngTextureForView(134, PNG_SOLID, c.nViewWidth, c.nViewHeight);
        ASSERT_NE(nTexture, 0u);
        const TextureSize size = BoundTextureSize();
        EXPECT_EQ(size.nWidth, c.expected.nWidth) << c.nViewWidth << "x" << c.nViewHeight;
        EXPECT_EQ(size.nHeight, c.expected.nHeight) << c.nViewWidth << "x" << c.nViewHeight;
        glDeleteTextures(1, &nTexture);
    }
    window.Destroy();
}

TEST_F(CrispTest, LargerPicturesThatFailToLoadGiveWayToTheCataloguesOnEveryClock)
{
    for (int nClock = 0; nClock <= 2; ++nClock) {
        const Frame catalogue = DrawClock(nClock, 640, 480);
        const Frame larger = DrawClock(nClock, 2560, 1920);
        g_pfnLoadLargerPicture = FailToLoad;
        const Frame fallback = DrawClock(nClock, 2560, 1920);
        g_pfnLoadLargerPicture = LoadPngTexture;
        EXPECT_GT(CompareFrames(larger, catalogue).nDiffering, 100) << "clock " << nClock;
        const FrameComparison comparison = CompareFrames(fallback, catalogue, 0);
        EXPECT_EQ(comparison.nDiffering, 0)
            << "clock " << nClock << ": worst " << comparison.nWorst << " at " << comparison.nWorstX << ", "
            << comparison.nWorstY;
    }
}

} // namespace
