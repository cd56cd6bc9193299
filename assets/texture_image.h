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

// The pictures that a clock draws large are also embedded at 2 and 4 times their size, under the
// catalogue's id plus 1000 and plus 2000.
constexpr int kLargerPictureScales[] = {2, 4};
constexpr int LargerPictureId(int nId, int nScale) { return nId + (nScale == 2 ? 1000 : 2000); }

// The catalogue's pictures give about one texel per unit of the 640 by 480 design canvas, so at
// scale s a view of width by height pixels gets s * 640 / width texels per pixel across and
// s * 480 / height down. The scale of 1, 2 and 4 whose ratio (the geometric mean of the two) is
// nearest to one on a log scale, r and 1/r alike; on a tie the larger.
int PictureScaleForView(int nViewWidth, int nViewHeight);

// Whether a picture of this size becomes a texture without being cut to the context's limit.
bool FitsTextureLimit(int nWidth, int nHeight, int nMaxSize);
