// An embedded "PNG" picture to a texture, through the platform's picture stream.
#include "assets/png_texture.h"

#include "assets/embedded_data.h"
#include "assets/picture_stream.h"
#include "assets/png_decode.h"
#include "assets/texture_image.h"
#include "gl_api.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The size in the header of an embedded picture, without decoding it: the signature (8 bytes),
// then the header chunk's length and type (8), its width and its height.
bool EmbeddedPictureSize(uint16_t nResourceId, int& nWidth, int& nHeight)
{
    const EmbeddedData data = FindEmbeddedData("PNG", nResourceId);
    const uint8_t* pData = data.pBytes;
    if (!pData || data.nSize < 24 || std::memcmp(pData + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t nW = BigEndian32(pData + 16), nH = BigEndian32(pData + 20);
    if (nW == 0 || nH == 0 || nW > 65536 || nH > 65536)
        return false;
    nWidth = static_cast<int>(nW);
    nHeight = static_cast<int>(nH);
    return true;
}

// The picture at this scale where it is embedded and fits the context's texture limit, else 0.
uint16_t FittingLargerPicture(uint16_t nResourceId, int nScale, int nMaxSize)
{
    const auto nId = static_cast<uint16_t>(LargerPictureId(nResourceId, nScale));
    int nWidth = 0;
    int nHeight = 0;
    if (!EmbeddedPictureSize(nId, nWidth, nHeight) || !FitsTextureLimit(nWidth, nHeight, nMaxSize))
        return 0;
    return nId;
}

// One larger picture's texels. Any failure of its own, a failed allocation too, makes the picture
// missing, so that its request falls back as for a missing picture: nothing may leave a worker
// thread, where it would end the process.
void DecodeLargerPicture(const std::vector<uint8_t>& bytes, int nMode, int nMaxSize, TextureImage& texture) noexcept
{
    try {
        if (bytes.empty() || !g_pfnDecodePngBytes(bytes, nMode == PNG_ALPHA, true, nMaxSize, texture))
            texture = TextureImage();
    } catch (...) {
        texture = TextureImage();
    }
}

// The larger pictures of the requests, decoded side by side: one image each, without texels
// where a request has no larger picture or it failed to read or decode.
std::vector<TextureImage> DecodeLargerPictures(const TextureRequest* pRequests, size_t nCount, int nViewWidth,
                                               int nViewHeight, int nMaxSize)
{
    // Decoding is nine tenths of the larger pictures' time. Their bytes come through the
    // picture stream here, one after the other, and are decoded on one thread per core at once.
    std::vector<std::vector<uint8_t>> bytes(nCount);
    for (size_t i = 0; i < nCount; ++i) {
        uint16_t nId = 0;
        for (int nScale = PictureScaleForView(nViewWidth, nViewHeight); nScale > 1 && nId == 0; nScale /= 2)
            nId = FittingLargerPicture(pRequests[i].nResourceId, nScale, nMaxSize);
        if (FILE* pFile = nId ? OpenPictureStream(nId) : nullptr) {
            try {
                bytes[i] = ReadPngStream(pFile);
            } catch (...) {
                // no memory for this picture's bytes: it is missing
            }
            std::fclose(pFile);
        }
    }
    std::vector<TextureImage> textures(nCount);
    std::atomic<size_t> nNext{0};
    auto decode = [&] {
        for (size_t i = nNext++; i < nCount; i = nNext++)
            DecodeLargerPicture(bytes[i], pRequests[i].nMode, nMaxSize, textures[i]);
    };
    std::vector<std::thread> workers;
    const size_t nWorkers = std::min<size_t>(std::thread::hardware_concurrency(), nCount);
    try {
        while (workers.size() + 1 < nWorkers)
            workers.emplace_back(decode);
    } catch (...) {
        // no more threads, or no memory for one: those there are, and this one, decode the rest
    }
    decode();
    for (std::thread& worker : workers)
        worker.join();
    return textures;
}

} // namespace

unsigned int (*g_pfnLoadLargerPicture)(uint16_t nResourceId, int nMode) = LoadPngTexture;

unsigned int LoadPngTexture(uint16_t nResourceId, int nMode)
{
    pngSetStandardOrientation(1);
    FILE* pFile = OpenPictureStream(nResourceId);
    if (!pFile)
        return 0;
    const unsigned int nTexture = pngBindF(pFile, 0, nMode, nullptr, GL_CLAMP, GL_LINEAR, GL_LINEAR);
    std::fclose(pFile);
    return nTexture;
}

unsigned int LoadPngTextureForView(uint16_t nResourceId, int nMode, int nViewWidth, int nViewHeight)
{
    GLint nMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
    for (int nScale = PictureScaleForView(nViewWidth, nViewHeight); nScale > 1; nScale /= 2) {
        const uint16_t nId = FittingLargerPicture(nResourceId, nScale, nMaxSize);
        if (nId == 0)
            continue;
        if (const unsigned int nTexture = g_pfnLoadLargerPicture(nId, nMode))
            return nTexture;
    }
    return LoadPngTexture(nResourceId, nMode);
}

void LoadPngTexturesForView(const TextureRequest* pRequests, size_t nCount, int nViewWidth, int nViewHeight)
{
    GLint nMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
    std::vector<TextureImage> textures;
    if (g_pfnLoadLargerPicture == LoadPngTexture) { // else a test decides each load
        try {
            textures = DecodeLargerPictures(pRequests, nCount, nViewWidth, nViewHeight, nMaxSize);
        } catch (...) {
            // No memory even to set the decoding up: each picture loads on its own, below.
            textures.clear();
        }
    }
    for (size_t i = 0; i < nCount; ++i) {
        const TextureRequest& request = pRequests[i];
        unsigned int nTexture = 0;
        if (i < textures.size() && !textures[i].texels.empty()) {
            nTexture = UploadTexture(textures[i], GL_CLAMP, GL_LINEAR, GL_LINEAR);
            textures[i] = TextureImage();
        }
        *request.pnTexture =
            nTexture ? nTexture : LoadPngTextureForView(request.nResourceId, request.nMode, nViewWidth, nViewHeight);
    }
}
