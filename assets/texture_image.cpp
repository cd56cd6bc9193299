// Decoded pixels to texels: load mode, row order and power-of-two sides.
#include "assets/texture_image.h"

#include <cstring>

int TextureSide(int n, int nMaxSize)
{
    // Doubling only while the double still fits keeps the side within any limit, also one that
    // is not a power of two, and never overflows.
    int nSide = 1;
    while (nSide < n && nSide <= nMaxSize / 2)
        nSide *= 2;
    return nSide;
}

int PictureScaleForView(int nViewWidth, int nViewHeight)
{
    // Doubling the scale doubles the ratio r, so it brings r nearer to one on a log scale while
    // r at the smaller scale is at most 1/sqrt(2): r^2 <= 1/2, and with r^2 = s^2 * 640 * 480 /
    // (width * height), 2 * s^2 * 640 * 480 <= width * height, in integers; a tie takes the larger.
    const int64_t nViewPixels = static_cast<int64_t>(nViewWidth) * nViewHeight;
    int nScale = 1;
    while (nScale < 4 && 2 * int64_t{nScale} * nScale * 640 * 480 <= nViewPixels)
        nScale *= 2;
    return nScale;
}

bool FitsTextureLimit(int nWidth, int nHeight, int nMaxSize)
{
    return TextureSide(nWidth, nMaxSize) >= nWidth && TextureSide(nHeight, nMaxSize) >= nHeight;
}

TextureImage MakeTextureImage(const DecodedImage& image, bool bKeepAlpha, bool bFlipRows, int nMaxSize)
{
    TextureImage texture;
    const bool bHasAlpha = image.nComponents == 2 || image.nComponents == 4;
    const bool bGrey = image.nComponents <= 2;
    texture.nComponents = bKeepAlpha && bHasAlpha ? 4 : 3;
    texture.nWidth = TextureSide(image.nWidth, nMaxSize);
    texture.nHeight = TextureSide(image.nHeight, nMaxSize);
    texture.texels.resize(static_cast<size_t>(texture.nWidth) * texture.nHeight * texture.nComponents);

    // Nearest sample: the source column that each texel's position falls into, found once.
    std::vector<int> sourceColumns(static_cast<size_t>(texture.nWidth));
    for (int x = 0; x < texture.nWidth; ++x)
        sourceColumns[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * image.nWidth / texture.nWidth);

    uint8_t* pOut = texture.texels.data();
    for (int y = 0; y < texture.nHeight; ++y) {
        int nSourceY = static_cast<int>(static_cast<int64_t>(y) * image.nHeight / texture.nHeight);
        if (bFlipRows)
            nSourceY = image.nHeight - 1 - nSourceY;
        const uint8_t* pRow = image.pPixels + static_cast<size_t>(nSourceY) * image.nWidth * image.nComponents;
        if (texture.nWidth == image.nWidth && texture.nComponents == image.nComponents) {
            // Already the texture's width and layout, as every picture of ours is: the row as it
            // is, rather than texel by texel (4 million texels in the largest pictures).
            const size_t nRowBytes = static_cast<size_t>(texture.nWidth) * texture.nComponents;
            std::memcpy(pOut, pRow, nRowBytes);
            pOut += nRowBytes;
            continue;
        }
        for (int x = 0; x < texture.nWidth; ++x) {
            const uint8_t* pIn = pRow + static_cast<size_t>(sourceColumns[static_cast<size_t>(x)]) * image.nComponents;
            if (bGrey) {
                *pOut++ = pIn[0];
                *pOut++ = pIn[0];
                *pOut++ = pIn[0];
            } else {
                *pOut++ = pIn[0];
                *pOut++ = pIn[1];
                *pOut++ = pIn[2];
            }
            if (texture.nComponents == 4)
                *pOut++ = pIn[image.nComponents - 1];
        }
    }
    return texture;
}
