// A PNG stream to texels, on stb_image.
#include "assets/png_decode.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool IsChunk(const uint8_t* pType, const char* pszType) { return std::memcmp(pType, pszType, 4) == 0; }

// Copies the chunks up to IEND for stb_image, with two departures that change no result.
// NOTE: stb_image copies each IDAT chunk into a buffer that it allocates only for a chunk with
// data, so an empty IDAT chunk ahead of the first such chunk makes it call memcpy with a null
// pointer: undefined behaviour, even for no bytes. Empty IDAT chunks hold nothing of the image and
// are left out, except where stb_image rejects them (before the header, or before the palette of
// a palette image), so that such images still fail as they did.
// A chunk that claims more bytes than the stream holds, or whose CRC is cut off, fails here:
// stb_image would fail on it too, but only after acting on it, and for an IDAT chunk after
// reserving the size it claims (up to 2 GB).
bool PrepareChunks(const std::vector<uint8_t>& png, std::vector<uint8_t>& kept)
{
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) {
        kept = png;
        return true;
    }
    kept.assign(png.begin(), png.begin() + sizeof kSignature);
    size_t nAt = sizeof kSignature;
    bool bHeader = false;  // IHDR seen
    bool bPalette = false; // the header names a palette image
    bool bPaletteSeen = false;
    // stb_image acts on a chunk once its length and type (8 bytes) are there; its data and CRC
    // follow.
    while (png.size() - nAt >= 8) {
        const uint32_t nLength = BigEndian32(&png[nAt]);
        const uint8_t* pType = &png[nAt + 4];
        if (IsChunk(pType, "IEND"))
            break;
        if (png.size() - nAt < 12 || nLength > png.size() - nAt - 12)
            return false;
        if (IsChunk(pType, "IHDR") && !bHeader && nLength >= 10)
            bPalette = png[nAt + 8 + 9] == 3;
        bHeader = bHeader || IsChunk(pType, "IHDR");
        bPaletteSeen = bPaletteSeen || IsChunk(pType, "PLTE");
        const bool bDrop = IsChunk(pType, "IDAT") && nLength == 0 && bHeader && (!bPalette || bPaletteSeen);
        if (!bDrop)
            kept.insert(kept.end(), png.begin() + static_cast<ptrdiff_t>(nAt),
                        png.begin() + static_cast<ptrdiff_t>(nAt + 12 + nLength));
        nAt += 12 + nLength;
    }
    kept.insert(kept.end(), png.begin() + static_cast<ptrdiff_t>(nAt), png.end());
    return true;
}

} // namespace

std::vector<uint8_t> ReadPngStream(FILE* pFile)
{
    std::vector<uint8_t> data;
    uint8_t abBlock[16384];
    size_t nRead = 0;
    while ((nRead = std::fread(abBlock, 1, sizeof abBlock, pFile)) > 0)
        data.insert(data.end(), abBlock, abBlock + nRead);
    return data;
}

bool (*g_pfnDecodePngBytes)(const std::vector<uint8_t>& bytes, bool bKeepAlpha, bool bFlipRows, int nMaxSize,
                           TextureImage& texture) = DecodePngBytes;

bool DecodePngTexture(FILE* pFile, bool bKeepAlpha, bool bFlipRows, int nMaxSize, TextureImage& texture)
{
    return g_pfnDecodePngBytes(ReadPngStream(pFile), bKeepAlpha, bFlipRows, nMaxSize, texture);
}

bool DecodePngBytes(const std::vector<uint8_t>& bytes, bool bKeepAlpha, bool bFlipRows, int nMaxSize,
                    TextureImage& texture)
{
    std::vector<uint8_t> png;
    if (!PrepareChunks(bytes, png) || png.size() > INT_MAX)
        return false;
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    stbi_uc* pPixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &nWidth, &nHeight, &nComponents, 0);
    if (!pPixels)
        return false;
    const DecodedImage decoded{pPixels, nWidth, nHeight, nComponents};
    texture = MakeTextureImage(decoded, bKeepAlpha, bFlipRows, nMaxSize);
    stbi_image_free(pPixels);
    return true;
}
