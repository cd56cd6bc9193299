// Pictures at the size that suits the view, with a real OpenGL context: the texture each view
// size gives, and every clock drawn from its larger pictures, and from the catalogue's when the
// larger ones cannot be loaded.
#include "assets/png_decode.h"
#include "assets/png_texture.h"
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
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

bool ReadTestTime(LocalTime& time)
{
    time = {10, 8, 30, 16, 11, 2026};
    return true;
}

void IgnoreSound(int, unsigned) {}

unsigned int FailToLoad(uint16_t, int) { return 0; }

// The catalogue's pictures as embedded, read before any test decodes on several threads.
const std::set<std::vector<uint8_t>>& CataloguePictures()
{
    static const std::set<std::vector<uint8_t>> s_pictures = [] {
        std::set<std::vector<uint8_t>> pictures;
        for (uint16_t nId : {100, 101, 102, 103, 104, 105, 106, 107, 131, 132, 133, 134, 144, 145, 146, 147}) {
            HRSRC hInfo = FindResourceA(nullptr, MAKEINTRESOURCEA(nId), "PNG");
            const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, hInfo)));
            pictures.emplace(p, p + SizeofResource(nullptr, hInfo));
        }
        return pictures;
    }();
    return s_pictures;
}

// Decoders that run out of memory, as std::bad_alloc says: for the larger pictures, or for all.
bool ThrowForLargerPictures(const std::vector<uint8_t>& bytes, bool bKeepAlpha, bool bFlipRows, int nMaxSize,
                            TextureImage& texture)
{
    if (CataloguePictures().count(bytes) == 0)
        throw std::bad_alloc();
    return DecodePngBytes(bytes, bKeepAlpha, bFlipRows, nMaxSize, texture);
}

bool ThrowForEveryPicture(const std::vector<uint8_t>&, bool, bool, int, TextureImage&) { throw std::bad_alloc(); }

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
        g_pfnDecodePngBytes = DecodePngBytes;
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
TEST_F(CrispTest, EachViewSizeTakesThePictureNearestToATexelPerPixel)
{
    struct Case {
        int nViewWidth, nViewHeight;
        TextureSize expected;
    };
    const Case kCases[] = {
        {152, 112, {256, 512}},     {640, 480, {256, 512}},     {1024, 768, {512, 1024}},
        {1280, 1024, {512, 1024}},  {1920, 1080, {512, 1024}},  {2560, 1440, {1024, 2048}},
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

// The bound texture's texels, as RGBA.
std::vector<uint8_t> BoundTexels()
{
    const TextureSize size = BoundTextureSize();
    std::vector<uint8_t> texels(static_cast<size_t>(size.nWidth) * size.nHeight * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// A clock's pictures decoded side by side give each request the very texture that loading them
// one by one gives, at the catalogue's size and at the larger ones.
TEST_F(CrispTest, PicturesDecodedTogetherGiveEachTheTextureLoadedAlone)
{
    struct Picture {
        uint16_t nId;
        int nMode;
    };
    const Picture kPictures[] = {{100, PNG_SOLID}, {101, PNG_ALPHA}, {102, PNG_ALPHA}, {103, PNG_ALPHA},
                                 {104, PNG_ALPHA}, {107, PNG_SOLID}, {134, PNG_SOLID}, {131, PNG_SOLID},
                                 {132, PNG_ALPHA}, {133, PNG_ALPHA}, {147, PNG_SOLID}, {145, PNG_ALPHA},
                                 {146, PNG_ALPHA}, {144, PNG_ALPHA}};
    GLTestWindow window;
    ASSERT_TRUE(window.Create(64, 64));
    for (const TextureSize view : {TextureSize{640, 480}, TextureSize{1024, 768}, TextureSize{1920, 1080}}) {
        std::vector<uint32_t> names(std::size(kPictures), 0);
        std::vector<TextureRequest> requests;
        for (size_t i = 0; i < std::size(kPictures); ++i)
            requests.push_back({kPictures[i].nId, kPictures[i].nMode, &names[i]});
        LoadPngTexturesForView(requests.data(), requests.size(), view.nWidth, view.nHeight);
        for (size_t i = 0; i < std::size(kPictures); ++i) {
            const unsigned int nAlone = LoadPngTextureForView(kPictures[i].nId, kPictures[i].nMode, view.nWidth,
                                                              view.nHeight);
            const std::vector<uint8_t> alone = BoundTexels();
            ASSERT_NE(names[i], 0u) << kPictures[i].nId << " for " << view.nWidth << "x" << view.nHeight;
            glBindTexture(GL_TEXTURE_2D, names[i]);
            EXPECT_TRUE(BoundTexels() == alone) << kPictures[i].nId << " for " << view.nWidth << "x" << view.nHeight;
            glDeleteTextures(1, &nAlone);
            glDeleteTextures(1, &names[i]);
        }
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

// A larger picture that cannot be decoded for want of memory, on a worker thread or on the
// window thread, gives way to the smaller one as a missing picture does: the process goes on.
TEST_F(CrispTest, LargerPicturesThatRunOutOfMemoryGiveWayToTheCataloguesOnEveryClock)
{
    CataloguePictures();
    for (int nClock = 0; nClock <= 2; ++nClock) {
        const Frame catalogue = DrawClock(nClock, 640, 480);
        g_pfnDecodePngBytes = ThrowForLargerPictures;
        const Frame fallback = DrawClock(nClock, 2560, 1920);
        g_pfnDecodePngBytes = DecodePngBytes;
        const FrameComparison comparison = CompareFrames(fallback, catalogue, 0);
        EXPECT_EQ(comparison.nDiffering, 0)
            << "clock " << nClock << ": worst " << comparison.nWorst << " at " << comparison.nWorstX << ", "
            << comparison.nWorstY;
    }
}

TEST_F(CrispTest, PictureThatRunsOutOfMemoryLoadsAsAMissingOne)
{
    GLTestWindow window;
    ASSERT_TRUE(window.Create(64, 64));
    g_pfnDecodePngBytes = ThrowForEveryPicture;
    EXPECT_EQ(LoadPngTexture(100, PNG_SOLID), 0u);
    EXPECT_EQ(LoadPngTextureForView(134, PNG_SOLID, 2560, 1920), 0u);
    uint32_t anNames[3] = {1, 1, 1};
    const TextureRequest requests[] = {{134, PNG_SOLID, &anNames[0]}, {132, PNG_ALPHA, &anNames[1]},
                                       {105, PNG_ALPHA, &anNames[2]}};
    LoadPngTexturesForView(requests, std::size(requests), 2560, 1920);
    for (uint32_t nName : anNames)
        EXPECT_EQ(nName, 0u);
    g_pfnDecodePngBytes = DecodePngBytes;
    window.Destroy();
}

} // namespace
