// Fuzzes the image layer: any bytes as a PNG stream, decoded and converted into texels for either
// load mode and row order, under any maximum texture size.
//
// Input: one byte of options (bit 0 keeps the alpha channel, bit 1 flips the rows), the maximum
// texture size as four bytes (little-endian, signed), then the stream.
#include "assets/png_decode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kOptionBytes = 5;

void Check(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "png_fuzzer: %s\n", pszWhat);
        std::abort();
    }
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < kOptionBytes)
        return 0;
    const bool bKeepAlpha = (pData[0] & 1) != 0;
    const bool bFlipRows = (pData[0] & 2) != 0;
    uint32_t nBits = 0;
    for (int i = 0; i < 4; ++i)
        nBits |= uint32_t{pData[1 + i]} << (8 * i);
    const int nMaxSize = static_cast<int>(nBits);

    // The saver hands the decoder a real file stream; a stream over memory reads the same.
    FILE* pFile = fmemopen(const_cast<uint8_t*>(pData + kOptionBytes), nSize - kOptionBytes, "rb");
    Check(pFile != nullptr, "no stream over the input");
    TextureImage texture;
    texture.nWidth = -1;
    const bool bDecoded = DecodePngTexture(pFile, bKeepAlpha, bFlipRows, nMaxSize, texture);
    std::fclose(pFile);

    if (!bDecoded) {
        Check(texture.nWidth == -1 && texture.texels.empty(), "a failed decode changed the texture");
        return 0;
    }
    Check(texture.nComponents == 3 || (texture.nComponents == 4 && bKeepAlpha), "wrong texel format");
    Check(IsPowerOfTwo(texture.nWidth) && IsPowerOfTwo(texture.nHeight), "a side is not a power of two");
    const int nLimit = nMaxSize < 1 ? 1 : nMaxSize;
    Check(texture.nWidth <= nLimit && texture.nHeight <= nLimit, "a side exceeds the maximum texture size");
    Check(texture.texels.size() ==
              static_cast<size_t>(texture.nWidth) * static_cast<size_t>(texture.nHeight) * texture.nComponents,
          "the texels do not fill the texture");
    return 0;
}
