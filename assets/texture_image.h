// Turns decoded PNG pixels into the texels of a texture: colour conversion for the load mode,
// row order, and nearest resampling of each side to a power of two within the size limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    const uint8_t* pPixels; // rows top to bottom, nComponents bytes per pixel
    int nWidth;
    int nHeight;
    int nComponents; // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
};

struct TextureImage {
    std::vector<uint8_t> texels; // rows bottom to top when flipped, 3 or 4 bytes per texel
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0; // 3 or 4
};

// The next power of two at or above n, cut to the largest power of two within nMaxSize (1 when
// nMaxSize is below 2).
int TextureSide(int n, int nMaxSize);

TextureImage MakeTextureImage(const DecodedImage& image, bool bKeepAlpha, bool bFlipRows, int nMaxSize);
