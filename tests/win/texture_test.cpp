// LoadPngTexture with a real OpenGL context: every embedded image, its texture state and texels,
// the orientation of the standard quad, the load modes, and the short-lived temporary file with
// its fallback names.
#include "assets/png_texture.h"
#include "win_test_util.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wincodec.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#ifndef GL_CLAMP
#define GL_CLAMP 0x2900
#endif
#ifndef GL_RGB8
#define GL_RGB8 0x8051
#endif
#ifndef GL_RGBA8
#define GL_RGBA8 0x8058
#endif

namespace {

// ------------------------------------------------------------------ the catalogue of images

enum PngColourType { kGrey = 0, kRgb = 2, kPalette = 3, kRgba = 6 };

struct ImageCase {
    uint16_t nId;
    int nMode;
    int nWidth, nHeight; // the picture
    PngColourType nColourType;
    int nTextureWidth, nTextureHeight;
    int nComponents;
};

// Each image with the mode its model loads it with.
const ImageCase kImages[] = {
    {100, PNG_SOLID, 512, 512, kPalette, 512, 512, 3}, {101, PNG_ALPHA, 64, 64, kRgba, 64, 64, 4},
    {102, PNG_ALPHA, 128, 256, kPalette, 128, 256, 3}, {103, PNG_ALPHA, 64, 32, kRgba, 64, 32, 4},
    {104, PNG_ALPHA, 64, 16, kRgba, 64, 16, 4},        {105, PNG_ALPHA, 16, 16, kRgba, 16, 16, 4},
    {106, PNG_SOLID, 211, 86, kRgb, 256, 128, 3},      {107, PNG_SOLID, 512, 512, kGrey, 512, 512, 3},
    {131, PNG_SOLID, 56, 57, kPalette, 64, 64, 3},     {132, PNG_ALPHA, 64, 16, kRgba, 64, 16, 4},
    {133, PNG_ALPHA, 256, 512, kGrey, 256, 512, 3},    {134, PNG_SOLID, 256, 512, kPalette, 256, 512, 3},
    {144, PNG_ALPHA, 128, 128, kRgba, 128, 128, 4},    {145, PNG_ALPHA, 128, 64, kRgba, 128, 64, 4},
    {146, PNG_ALPHA, 256, 64, kRgba, 256, 64, 4},      {147, PNG_SOLID, 512, 512, kPalette, 512, 512, 3},
};

void PrintTo(const ImageCase& c, std::ostream* pStream) { *pStream << "image " << c.nId; }

std::string ImageName(const testing::TestParamInfo<ImageCase>& info)
{
    return "Png" + std::to_string(info.param.nId);
}

// ------------------------------------------------------------------ the embedded PNG itself

std::vector<uint8_t> PngBytes(uint16_t nId)
{
    HRSRC hInfo = FindResourceA(nullptr, MAKEINTRESOURCEA(nId), "PNG");
    if (!hInfo)
        return {};
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, hInfo)));
    return std::vector<uint8_t>(p, p + SizeofResource(nullptr, hInfo));
}

struct PngHeader {
    uint32_t nWidth = 0, nHeight = 0;
    int nBitDepth = 0, nColourType = -1;
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | p[2] << 8 | p[3]; }

PngHeader ReadPngHeader(const std::vector<uint8_t>& png)
{
    // Signature (8), IHDR length (4) and type (4), then width, height, depth, colour type.
    PngHeader header;
    if (png.size() >= 26 && std::equal(png.begin() + 12, png.begin() + 16, "IHDR")) {
        header.nWidth = BigEndian32(&png[16]);
        header.nHeight = BigEndian32(&png[20]);
        header.nBitDepth = png[24];
        header.nColourType = png[25];
    }
    return header;
}

// The picture as the system's own imaging codecs decode it: an independent reading of the PNG.
// Rows top to bottom, RGBA.
struct Picture {
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * nWidth + x) * 4]; }
};

const GUID kClsidImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID kFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};
const GUID kIidImagingFactory = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};

template <class T> void Release(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// The test program does not link the COM libraries: reach them through their DLLs.
IWICImagingFactory* ImagingFactory()
{
    static IWICImagingFactory* s_pFactory = nullptr;
    if (s_pFactory)
        return s_pFactory;
    HMODULE hOle = LoadLibraryA("ole32.dll");
    auto pfnInit = reinterpret_cast<HRESULT(WINAPI*)(void*, DWORD)>(
        reinterpret_cast<void*>(GetProcAddress(hOle, "CoInitializeEx")));
    auto pfnCreate = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(hOle, "CoCreateInstance")));
    if (!pfnInit || !pfnCreate)
        return nullptr;
    pfnInit(nullptr, COINIT_APARTMENTTHREADED);
    pfnCreate(kClsidImagingFactory, nullptr, CLSCTX_INPROC_SERVER, kIidImagingFactory,
              reinterpret_cast<void**>(&s_pFactory));
    return s_pFactory;
}

Picture DecodePicture(const std::vector<uint8_t>& png)
{
    Picture picture;
    IWICImagingFactory* pFactory = ImagingFactory();
    if (!pFactory || png.empty())
        return picture;
    IWICStream* pStream = nullptr;
    IWICBitmapDecoder* pDecoder = nullptr;
    IWICBitmapFrameDecode* pFrame = nullptr;
    IWICFormatConverter* pConverter = nullptr;
    UINT nWidth = 0, nHeight = 0;
    std::vector<uint8_t> bgra;
    if (SUCCEEDED(pFactory->CreateStream(&pStream)) &&
        SUCCEEDED(pStream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) &&
        SUCCEEDED(pFactory->CreateDecoderFromStream(pStream, nullptr, WICDecodeMetadataCacheOnDemand, &pDecoder)) &&
        SUCCEEDED(pDecoder->GetFrame(0, &pFrame)) && SUCCEEDED(pFactory->CreateFormatConverter(&pConverter)) &&
        SUCCEEDED(pConverter->Initialize(pFrame, kFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                         WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(pConverter->GetSize(&nWidth, &nHeight))) {
        bgra.resize(static_cast<size_t>(nWidth) * nHeight * 4);
        if (SUCCEEDED(pConverter->CopyPixels(nullptr, nWidth * 4, static_cast<UINT>(bgra.size()), bgra.data()))) {
            picture.nWidth = static_cast<int>(nWidth);
            picture.nHeight = static_cast<int>(nHeight);
            picture.rgba = bgra;
            for (size_t i = 0; i < bgra.size(); i += 4)
                std::swap(picture.rgba[i], picture.rgba[i + 2]);
        }
    }
    Release(pConverter);
    Release(pFrame);
    Release(pDecoder);
    Release(pStream);
    return picture;
}

// ------------------------------------------------------------------ GL state of a texture

struct TextureState {
    GLint nBinding = 0;
    GLint nWidth = 0, nHeight = 0, nInternalFormat = 0, nAlphaSize = 0;
    GLint nLevel1Width = 0;
    GLint nWrapS = 0, nWrapT = 0, nMinFilter = 0, nMagFilter = 0;
    std::vector<uint8_t> rgba; // level 0, rows bottom to top as GL stores them
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * nWidth + x) * 4]; }
};

TextureState ReadTexture(GLuint nTexture)
{
    TextureState state;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.nBinding);
    glBindTexture(GL_TEXTURE_2D, nTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.nHeight);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &state.nInternalFormat);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &state.nAlphaSize);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &state.nLevel1Width);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &state.nWrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &state.nWrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.nMinFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &state.nMagFilter);
    if (state.nWidth > 0 && state.nHeight > 0) {
        state.rgba.resize(static_cast<size_t>(state.nWidth) * state.nHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, state.rgba.data());
    }
    return state;
}

int Components(GLint nInternalFormat)
{
    switch (nInternalFormat) {
    case 3:
    case GL_RGB:
    case GL_RGB8:
        return 3;
    case 4:
    case GL_RGBA:
    case GL_RGBA8:
        return 4;
    default:
        return 0;
    }
}

// The picture columns (or rows) that nearest resampling may pick for texel i of T from P pixels:
// the one under the texel's left edge or under its centre. Equal sides map one to one.
std::pair<int, int> NearestSources(int i, int nTexture, int nPicture)
{
    const int nLow = static_cast<int>(static_cast<int64_t>(i) * nPicture / nTexture);
    const int nHigh = static_cast<int>((2 * static_cast<int64_t>(i) + 1) * nPicture / (2 * nTexture));
    return {nLow, std::min(nHigh, nPicture - 1)};
}

bool SameTexel(const uint8_t* pTexel, const uint8_t* pPixel, bool bAlpha)
{
    return pTexel[0] == pPixel[0] && pTexel[1] == pPixel[1] && pTexel[2] == pPixel[2] &&
           pTexel[3] == (bAlpha ? pPixel[3] : 255);
}

std::string Hex(const uint8_t* p)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02x%02x%02x%02x", p[0], p[1], p[2], p[3]);
    return sz;
}

// Counts the texels that match none of the picture pixels that nearest resampling may pick;
// texture row 0 is the picture's bottom row (standard orientation). Reports the first miss.
int CountMisplacedTexels(const TextureState& texture, const Picture& picture, bool bAlpha, std::string& first)
{
    int nMisses = 0;
    for (int ty = 0; ty < texture.nHeight; ++ty) {
        const auto rows = NearestSources(ty, texture.nHeight, picture.nHeight);
        for (int tx = 0; tx < texture.nWidth; ++tx) {
            const auto columns = NearestSources(tx, texture.nWidth, picture.nWidth);
            const uint8_t* pTexel = texture.At(tx, ty);
            bool bFound = false;
            for (int sy : {rows.first, rows.second})
                for (int sx : {columns.first, columns.second})
                    bFound = bFound || SameTexel(pTexel, picture.At(sx, picture.nHeight - 1 - sy), bAlpha);
            if (!bFound && nMisses++ == 0)
                first = "texel (" + std::to_string(tx) + ", " + std::to_string(ty) + ") = " + Hex(pTexel) +
                        ", picture (" + std::to_string(columns.first) + ", " +
                        std::to_string(picture.nHeight - 1 - rows.first) +
                        ") = " + Hex(picture.At(columns.first, picture.nHeight - 1 - rows.first));
        }
    }
    return nMisses;
}

// ------------------------------------------------------------------ files

std::string TempDirectory()
{
    char sz[MAX_PATH + 1] = "";
    GetTempPathA(sizeof sz, sz);
    return sz;
}

std::string WithSlash(std::string s) { return !s.empty() && s.back() == '\\' ? s : s + "\\"; }

// Other test programs may run beside this one and load images through the shared temporary
// directory; so that the watches here see only this process's files, it gets a directory of its
// own as TMP for its whole run.
class OwnTemporaryDirectory : public testing::Environment {
public:
    void SetUp() override
    {
        m_path = TempDirectory() + "vantrel-tests-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(m_path.c_str(), nullptr);
        SetEnvironmentVariableA("TMP", m_path.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TMP", nullptr);
        RemoveDirectoryA(m_path.c_str());
    }

private:
    std::string m_path;
};

const testing::Environment* const s_pOwnTemporaryDirectory =
    testing::AddGlobalTestEnvironment(new OwnTemporaryDirectory);

std::set<std::string> ListDirectory(const std::string& directory)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((WithSlash(directory) + "*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..")
            names.insert(data.cFileName);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return names;
}

// Records the names of the files created in one directory while it is watched, so that a test
// sees a file that lived only for the duration of a call.
class DirectoryWatch {
public:
    explicit DirectoryWatch(const std::string& directory)
    {
        m_hDirectory = CreateFileA(directory.c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        m_overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_bWatching = m_hDirectory != INVALID_HANDLE_VALUE && Arm();
    }
    ~DirectoryWatch()
    {
        if (m_hDirectory != INVALID_HANDLE_VALUE) {
            CancelIo(m_hDirectory);
            CloseHandle(m_hDirectory);
        }
        CloseHandle(m_overlapped.hEvent);
    }
    bool Watching() const { return m_bWatching; }

    // The files created since the watch began, waiting until no event came for nQuietMs.
    std::vector<std::string> Created(DWORD nQuietMs = 300)
    {
        while (m_bWatching && WaitForSingleObject(m_overlapped.hEvent, nQuietMs) == WAIT_OBJECT_0) {
            DWORD nBytes = 0;
            if (!GetOverlappedResult(m_hDirectory, &m_overlapped, &nBytes, FALSE))
                break;
            for (size_t nAt = 0; nBytes > 0;) {
                const auto* pInfo = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(m_buffer + nAt);
                if (pInfo->Action == FILE_ACTION_ADDED || pInfo->Action == FILE_ACTION_RENAMED_NEW_NAME) {
                    char szName[MAX_PATH * 2] = "";
                    WideCharToMultiByte(CP_ACP, 0, pInfo->FileName,
                                        static_cast<int>(pInfo->FileNameLength / sizeof(WCHAR)), szName,
                                        sizeof szName - 1, nullptr, nullptr);
                    m_created.push_back(szName);
                }
                if (pInfo->NextEntryOffset == 0)
                    break;
                nAt += pInfo->NextEntryOffset;
            }
            ResetEvent(m_overlapped.hEvent);
            m_bWatching = Arm();
        }
        return m_created;
    }

private:
    bool Arm()
    {
        return ReadDirectoryChangesW(m_hDirectory, m_buffer, sizeof m_buffer, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
                                     nullptr, &m_overlapped, nullptr) != 0;
    }

    HANDLE m_hDirectory = INVALID_HANDLE_VALUE;
    OVERLAPPED m_overlapped = {};
    alignas(DWORD) BYTE m_buffer[16384] = {};
    bool m_bWatching = false;
    std::vector<std::string> m_created;
};

bool IsUniqueTempName(const std::string& name)
{
    // "mvx" and up to four hexadecimal digits, ".tmp".
    if (name.size() < 9 || name.size() > 11 || _strnicmp(name.c_str(), "mvx", 3) != 0 ||
        _stricmp(name.c_str() + name.size() - 4, ".tmp") != 0)
        return false;
    return std::all_of(name.begin() + 3, name.end() - 4, [](char c) { return std::isxdigit(c & 0xFF) != 0; });
}

// ------------------------------------------------------------------ fixtures

class GLTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.Create(kWidth, kHeight)) << "no OpenGL context";
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, 640.0, 480.0, 0.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { m_window.Destroy(); }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    GLTestWindow m_window;
};

class TextureCatalogue : public GLTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(TextureCatalogue, PictureIsTheOneCatalogued)
{
    const ImageCase& c = GetParam();
    const PngHeader header = ReadPngHeader(PngBytes(c.nId));
    EXPECT_EQ(header.nWidth, static_cast<uint32_t>(c.nWidth));
    EXPECT_EQ(header.nHeight, static_cast<uint32_t>(c.nHeight));
    EXPECT_EQ(header.nBitDepth, 8);
    EXPECT_EQ(header.nColourType, c.nColourType);
}

TEST_P(TextureCatalogue, LoadsAsAClampedLinearTextureOfItsSize)
{
    const ImageCase& c = GetParam();
    const std::string temp = TempDirectory();
    const std::set<std::string> before = ListDirectory(temp);

    const GLuint nTexture = LoadPngTexture(c.nId, c.nMode);
    ASSERT_NE(nTexture, 0u);
    const TextureState state = ReadTexture(nTexture);
    EXPECT_EQ(state.nBinding, static_cast<GLint>(nTexture)) << "the new texture is left bound";
    EXPECT_EQ(state.nWidth, c.nTextureWidth);
    EXPECT_EQ(state.nHeight, c.nTextureHeight);
    EXPECT_EQ(Components(state.nInternalFormat), c.nComponents) << "internal format 0x" << std::hex
                                                                << state.nInternalFormat;
    EXPECT_EQ(state.nAlphaSize > 0, c.nComponents == 4);
    EXPECT_EQ(state.nLevel1Width, 0) << "no mipmap levels";
    EXPECT_EQ(state.nWrapS, GL_CLAMP);
    EXPECT_EQ(state.nWrapT, GL_CLAMP);
    EXPECT_EQ(state.nMinFilter, GL_LINEAR);
    EXPECT_EQ(state.nMagFilter, GL_LINEAR);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(ListDirectory(temp), before) << "a temporary file was left in " << temp;
}

TEST_P(TextureCatalogue, TexelsHoldThePicture)
{
    const ImageCase& c = GetParam();
    const Picture picture = DecodePicture(PngBytes(c.nId));
    ASSERT_GT(picture.nWidth, 0) << "the imaging codecs cannot read image " << c.nId;

    const TextureState texture = ReadTexture(LoadPngTexture(c.nId, c.nMode));
    ASSERT_GT(texture.nWidth, 0);
    std::string first;
    EXPECT_EQ(CountMisplacedTexels(texture, picture, c.nComponents == 4, first), 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(EveryImage, TextureCatalogue, testing::ValuesIn(kImages), ImageName);

// ------------------------------------------------------------------ drawing

// The quad as the clocks issue it: y runs down in design units and t = 1 is on the top edge.
void DrawStandardQuad(float fX, float fY, float fWidth, float fHeight)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(fX, fY + fHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fX + fWidth, fY + fHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fX + fWidth, fY);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(fX, fY);
    glEnd();
}

// Rows top to bottom, RGBA, of the back buffer.
std::vector<uint8_t> ReadFrame(int nWidth, int nHeight)
{
    std::vector<uint8_t> bottomUp(static_cast<size_t>(nWidth) * nHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t nRow = static_cast<size_t>(nWidth) * 4;
    for (int y = 0; y < nHeight; ++y)
        std::copy_n(&bottomUp[(nHeight - 1 - y) * nRow], nRow, &topDown[y * nRow]);
    return topDown;
}

using TextureDrawing = GLTest;

// Drawn one texel to one pixel, the picture must appear as it is in the file: its first row at
// the quad's top edge, its first column at the left edge. Tall pictures are drawn twice, once
// from the top of the window and once up to its bottom, so that both of their ends are seen.
TEST_F(TextureDrawing, StandardQuadShowsThePictureUpright)
{
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const ImageCase& c : kImages) {
        SCOPED_TRACE("image " + std::to_string(c.nId));
        const Picture picture = DecodePicture(PngBytes(c.nId));
        ASSERT_GT(picture.nWidth, 0);
        const int nWidth = picture.nWidth;
        const int nHeight = picture.nHeight;
        if ((nWidth & (nWidth - 1)) != 0 || (nHeight & (nHeight - 1)) != 0)
            continue; // resampled pictures: see NonPowerOfTwoSidesSpanTheWholePicture
        const GLuint nTexture = LoadPngTexture(c.nId, c.nMode);
        ASSERT_NE(nTexture, 0u);
        std::vector<int> tops = {0};
        if (nHeight > kHeight)
            tops.push_back(kHeight - nHeight);
        for (int nTop : tops) {
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindTexture(GL_TEXTURE_2D, nTexture);
            DrawStandardQuad(0.0f, static_cast<float>(nTop), static_cast<float>(nWidth), static_cast<float>(nHeight));
            const std::vector<uint8_t> frame = ReadFrame(kWidth, kHeight);
            int nWorst = 0;
            std::string where;
            for (int y = std::max(0, nTop); y < std::min(kHeight, nTop + nHeight); ++y)
                for (int x = 0; x < nWidth; ++x) {
                    const uint8_t* pShown = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
                    const uint8_t* pPixel = picture.At(x, y - nTop);
                    for (int i = 0; i < 3; ++i)
                        if (std::abs(pShown[i] - pPixel[i]) > nWorst) {
                            nWorst = std::abs(pShown[i] - pPixel[i]);
                            where = "window (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                                    Hex(pShown) + ", picture (" + std::to_string(x) + ", " +
                                    std::to_string(y - nTop) + ") is " + Hex(pPixel);
                        }
                }
            // Linear filtering at texel centres: at most a rounding step.
            EXPECT_LE(nWorst, 2) << "quad top at " << nTop << ": " << where;
        }
    }
}

// ------------------------------------------------------------------ load modes

using TextureModes = GLTest;

TEST_F(TextureModes, GreyMaskWithAlphaModeIsTheOpaqueSolidTexture)
{
    const TextureState solid = ReadTexture(LoadPngTexture(133, PNG_SOLID));
    const TextureState alpha = ReadTexture(LoadPngTexture(133, PNG_ALPHA));
    ASSERT_GT(solid.nWidth, 0);
    EXPECT_EQ(Components(solid.nInternalFormat), 3);
    EXPECT_EQ(Components(alpha.nInternalFormat), 3);
    EXPECT_EQ(alpha.nWidth, solid.nWidth);
    EXPECT_EQ(alpha.nHeight, solid.nHeight);
    EXPECT_TRUE(alpha.rgba == solid.rgba) << "the two modes give different texels";
}

// An image with an alpha channel: SOLID drops it (opaque, 3 components), ALPHA keeps it texel
// for texel; the colours are the same in both.
TEST_F(TextureModes, RgbaImagesKeepTheirAlphaOnlyInAlphaMode)
{
    for (const ImageCase& c : kImages) {
        if (c.nColourType != kRgba)
            continue;
        SCOPED_TRACE("image " + std::to_string(c.nId));
        const Picture picture = DecodePicture(PngBytes(c.nId));
        ASSERT_EQ(picture.nWidth, c.nWidth);
        bool bTranslucent = false;
        for (size_t i = 3; i < picture.rgba.size(); i += 4)
            bTranslucent = bTranslucent || picture.rgba[i] != 255;
        EXPECT_TRUE(bTranslucent) << "the picture's alpha channel is opaque everywhere";

        const TextureState solid = ReadTexture(LoadPngTexture(c.nId, PNG_SOLID));
        const TextureState alpha = ReadTexture(LoadPngTexture(c.nId, PNG_ALPHA));
        ASSERT_GT(solid.nWidth, 0);
        ASSERT_GT(alpha.nWidth, 0);
        EXPECT_EQ(Components(solid.nInternalFormat), 3);
        EXPECT_EQ(solid.nAlphaSize, 0);
        EXPECT_EQ(Components(alpha.nInternalFormat), 4);
        std::string first;
        EXPECT_EQ(CountMisplacedTexels(solid, picture, false, first), 0) << "PNG_SOLID, first: " << first;
        EXPECT_EQ(CountMisplacedTexels(alpha, picture, true, first), 0) << "PNG_ALPHA, first: " << first;
    }
}

// Sides that are not powers of two are stretched, not padded: the texture's first and last
// columns and rows are the picture's own.
TEST_F(TextureModes, NonPowerOfTwoSidesSpanTheWholePicture)
{
    for (const ImageCase& c : kImages) {
        if (c.nWidth == c.nTextureWidth && c.nHeight == c.nTextureHeight)
            continue;
        SCOPED_TRACE("image " + std::to_string(c.nId));
        const Picture picture = DecodePicture(PngBytes(c.nId));
        ASSERT_EQ(picture.nWidth, c.nWidth);
        ASSERT_EQ(picture.nHeight, c.nHeight);
        const TextureState texture = ReadTexture(LoadPngTexture(c.nId, c.nMode));
        ASSERT_EQ(texture.nWidth, c.nTextureWidth);
        ASSERT_EQ(texture.nHeight, c.nTextureHeight);
        const int nLastX = texture.nWidth - 1;
        const int nLastY = texture.nHeight - 1;
        int nMisses = 0;
        // Texture row 0 is the picture's bottom row, the last texture row its top row.
        for (int tx : {0, nLastX})
            for (int ty = 0; ty <= nLastY; ty += nLastY) {
                const int px = tx == 0 ? 0 : c.nWidth - 1;
                const int py = ty == 0 ? c.nHeight - 1 : 0;
                const bool bSame = SameTexel(texture.At(tx, ty), picture.At(px, py), false);
                nMisses += bSame ? 0 : 1;
                EXPECT_TRUE(bSame) << "corner texel (" << tx << ", " << ty << ") " << Hex(texture.At(tx, ty))
                                   << " != picture (" << px << ", " << py << ") " << Hex(picture.At(px, py));
            }
        for (int ty = 0; ty <= nLastY; ++ty) {
            const int py = c.nHeight - 1 - NearestSources(ty, texture.nHeight, c.nHeight).first;
            const int pyAlt = c.nHeight - 1 - NearestSources(ty, texture.nHeight, c.nHeight).second;
            const bool bSame = SameTexel(texture.At(nLastX, ty), picture.At(c.nWidth - 1, py), false) ||
                               SameTexel(texture.At(nLastX, ty), picture.At(c.nWidth - 1, pyAlt), false);
            if (!bSame && nMisses++ < 5)
                ADD_FAILURE() << "last texel column, row " << ty << ": " << Hex(texture.At(nLastX, ty))
                              << " is not the picture's last column";
        }
        for (int tx = 0; tx <= nLastX; ++tx) {
            const auto columns = NearestSources(tx, texture.nWidth, c.nWidth);
            const bool bSame = SameTexel(texture.At(tx, nLastY), picture.At(columns.first, 0), false) ||
                               SameTexel(texture.At(tx, nLastY), picture.At(columns.second, 0), false);
            if (!bSame && nMisses++ < 5)
                ADD_FAILURE() << "last texel row, column " << tx << ": " << Hex(texture.At(tx, nLastY))
                              << " is not the picture's first row";
        }
    }
}

// ------------------------------------------------------------------ the temporary file

// Restores the TMP variable and the current directory that a test changes.
class ProcessStateGuard {
public:
    ProcessStateGuard()
    {
        char sz[32768];
        const DWORD n = GetEnvironmentVariableA("TMP", sz, sizeof sz);
        m_bHadTmp = n > 0 && n < sizeof sz;
        if (m_bHadTmp)
            m_tmp = sz;
        GetCurrentDirectoryA(sizeof sz, sz);
        m_currentDirectory = sz;
    }
    ~ProcessStateGuard()
    {
        SetEnvironmentVariableA("TMP", m_bHadTmp ? m_tmp.c_str() : nullptr);
        SetCurrentDirectoryA(m_currentDirectory.c_str());
    }

private:
    bool m_bHadTmp = false;
    std::string m_tmp;
    std::string m_currentDirectory;
};

// A fresh directory inside the temporary directory; a long one is made of nested components so
// that its full path has exactly the length asked for.
class ScratchDirectory {
public:
    explicit ScratchDirectory(size_t nLength = 0)
    {
        m_path = TempDirectory() + "vantrel-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(s_nCount++);
        Make(m_path);
        while (nLength > 0 && m_path.size() + 1 < nLength) {
            const size_t nComponent = std::min<size_t>(100, nLength - m_path.size() - 1);
            Make(m_path + "\\" + std::string(nComponent, 'd'));
        }
    }
    ~ScratchDirectory()
    {
        for (const std::string& name : ListDirectory(m_path))
            DeleteFileA((m_path + "\\" + name).c_str());
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            RemoveDirectoryA(it->c_str());
    }
    const std::string& Path() const { return m_path; }
    bool Made() const { return m_bMade; }

private:
    void Make(const std::string& path)
    {
        m_path = path;
        m_bMade = CreateDirectoryA(path.c_str(), nullptr) != 0;
        if (m_bMade)
            m_made.push_back(path);
    }

    static inline int s_nCount = 0;
    std::string m_path;
    std::vector<std::string> m_made;
    bool m_bMade = false;
};

using TemporaryFile = GLTest;

TEST_F(TemporaryFile, MissingImageTouchesNoFile)
{
    ScratchDirectory current;
    ProcessStateGuard guard;
    ASSERT_TRUE(current.Made());
    ASSERT_TRUE(SetCurrentDirectoryA(current.Path().c_str()));
    const std::string temp = TempDirectory();
    const std::set<std::string> before = ListDirectory(temp);
    DirectoryWatch tempWatch(temp);
    DirectoryWatch currentWatch(current.Path());
    ASSERT_TRUE(tempWatch.Watching() && currentWatch.Watching());

    for (int nId : {0, 99, 108, 130, 135, 151, 2003, 65535})
        for (int nMode : {PNG_SOLID, PNG_ALPHA})
            EXPECT_EQ(LoadPngTexture(static_cast<uint16_t>(nId), nMode), 0u) << "id " << nId;

    EXPECT_TRUE(tempWatch.Created().empty()) << "created in the temporary directory: " << tempWatch.Created()[0];
    EXPECT_TRUE(currentWatch.Created().empty()) << "created in the current directory: " << currentWatch.Created()[0];
    EXPECT_EQ(ListDirectory(temp), before);
    EXPECT_TRUE(ListDirectory(current.Path()).empty());
}

// Where the image bytes go for a given TMP: the unique name in the temporary directory, the
// first fallback "Mavrex.tmp" in it when no unique name can be had, "VnResMan.tmp" in the
// current directory when that cannot be opened either. Every variant loads the image and leaves
// no file behind.
struct TempCase {
    const char* pszName;
    size_t nDirectoryLength; // of the fresh directory made for TMP, without its "\"; 0: short
    std::string tmpSuffix; // appended to that directory to give TMP
    enum Where { kTmp, kCurrent } where;
    bool (*pfnIsExpectedName)(const std::string&);
};

bool IsFirstFallback(const std::string& name) { return _stricmp(name.c_str(), "Mavrex.tmp") == 0; }
bool IsSecondFallback(const std::string& name) { return _stricmp(name.c_str(), "VnResMan.tmp") == 0; }

const TempCase kTempCases[] = {
    {"UniqueNameInTmp", 0, "", TempCase::kTmp, IsUniqueTempName},
    // No unique name in a directory that does not exist, nor the first fallback there.
    {"MissingTmpFallsBackToTheCurrentDirectory", 0, "\\missing", TempCase::kCurrent, IsSecondFallback},
    // Longer than the system allows for unique names (MAX_PATH - 14), but "\Mavrex.tmp" fits.
    {"LongTmpUsesTheFirstFallback", 248, "", TempCase::kTmp, IsFirstFallback},
    // "<249 characters>\Mavrex.tmp" and its NUL fill the 261-character buffer exactly.
    {"LongestTmpForTheFirstFallback", 249, "", TempCase::kTmp, IsFirstFallback},
    // The temporary directory fits its buffer but "\Mavrex.tmp" after it does not.
    {"TmpTooLongForTheFirstFallback", 250, "", TempCase::kCurrent, IsSecondFallback},
    // A path too long for the 261-character buffer: the current directory stands in.
    {"TmpTooLongForItsBuffer", 0, "\\" + std::string(280, 'x'), TempCase::kCurrent, IsUniqueTempName},
};

void PrintTo(const TempCase& c, std::ostream* pStream) { *pStream << c.pszName; }

std::string TempCaseName(const testing::TestParamInfo<TempCase>& info) { return info.param.pszName; }

std::string Joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& name : names)
        s += (s.empty() ? "" : ", ") + name;
    return s.empty() ? "none" : s;
}

class TemporaryFileNames : public GLTest, public testing::WithParamInterface<TempCase> {};

TEST_P(TemporaryFileNames, ImageLoadsAndNoFileIsLeft)
{
    const TempCase& c = GetParam();
    const std::string defaultTemp = TempDirectory();
    ScratchDirectory current;
    ScratchDirectory tmp(c.nDirectoryLength);
    ProcessStateGuard guard; // leaves the current directory first, so that it can be removed
    ASSERT_TRUE(current.Made() && tmp.Made()) << "cannot make " << tmp.Path();
    if (c.nDirectoryLength > 0) {
        ASSERT_EQ(tmp.Path().size(), c.nDirectoryLength);
    }
    const std::string tmpValue = tmp.Path() + c.tmpSuffix;
    ASSERT_TRUE(SetCurrentDirectoryA(current.Path().c_str()));
    ASSERT_TRUE(SetEnvironmentVariableA("TMP", tmpValue.c_str()));

    DirectoryWatch defaultWatch(defaultTemp);
    DirectoryWatch tmpWatch(tmp.Path());
    DirectoryWatch currentWatch(current.Path());
    ASSERT_TRUE(defaultWatch.Watching() && tmpWatch.Watching() && currentWatch.Watching());

    const GLuint nTexture = LoadPngTexture(106, PNG_SOLID);
    EXPECT_NE(nTexture, 0u);
    EXPECT_GT(ReadTexture(nTexture).nWidth, 0);

    const std::vector<std::string> inTmp = tmpWatch.Created();
    const std::vector<std::string> inCurrent = currentWatch.Created();
    const std::vector<std::string>& used = c.where == TempCase::kTmp ? inTmp : inCurrent;
    const std::vector<std::string>& unused = c.where == TempCase::kTmp ? inCurrent : inTmp;
    ASSERT_EQ(used.size(), 1u) << "files made: " << Joined(used);
    EXPECT_TRUE(c.pfnIsExpectedName(used[0])) << "the bytes went through " << used[0];
    EXPECT_TRUE(unused.empty()) << "also made: " << Joined(unused);
    EXPECT_TRUE(defaultWatch.Created().empty()) << "made in " << defaultTemp << ": "
                                                << Joined(defaultWatch.Created());

    for (const std::string& directory : {tmp.Path(), current.Path()}) {
        const std::set<std::string> left = ListDirectory(directory);
        EXPECT_TRUE(left.empty()) << "left in " << directory << ": " << Joined({left.begin(), left.end()});
    }
}

INSTANTIATE_TEST_SUITE_P(Tmp, TemporaryFileNames, testing::ValuesIn(kTempCases), TempCaseName);

// Under Wine, nothing can be created in Z:\proc: with it as both the temporary and the current
// directory, no name can be opened and the load fails cleanly.
TEST_F(TemporaryFile, NoWritableDirectoryGivesZero)
{
    const std::string defaultTemp = TempDirectory();
    ProcessStateGuard guard;
    const char kUnwritable[] = "Z:\\proc\\";
    ASSERT_EQ(GetFileAttributesA(kUnwritable) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    HANDLE hProbe = CreateFileA("Z:\\proc\\vantrel-probe.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_EQ(hProbe, INVALID_HANDLE_VALUE) << "Z:\\proc is writable here";
    ASSERT_TRUE(SetCurrentDirectoryA(kUnwritable));
    ASSERT_TRUE(SetEnvironmentVariableA("TMP", kUnwritable));
    const std::set<std::string> before = ListDirectory(defaultTemp);
    DirectoryWatch defaultWatch(defaultTemp);

    for (int nMode : {PNG_SOLID, PNG_ALPHA})
        EXPECT_EQ(LoadPngTexture(101, nMode), 0u);

    EXPECT_TRUE(defaultWatch.Created().empty()) << "made: " << Joined(defaultWatch.Created());
    EXPECT_EQ(ListDirectory(defaultTemp), before);
    for (const char* pszName : {"Z:\\proc\\Mavrex.tmp", "Z:\\proc\\VnResMan.tmp"})
        EXPECT_EQ(GetFileAttributesA(pszName), INVALID_FILE_ATTRIBUTES) << pszName;
}

} // namespace
