// A PNG stream to texels, on stb_image.
#include "assets/png_decode.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>

bool DecodePngTexture(FILE* pFile, bool bKeepAlpha, bool bFlipRows, int nMaxSize, TextureImage& texture)
{
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    stbi_uc* pPixels = stbi_load_from_file(pFile, &nWidth, &nHeight, &nComponents, 0);
    if (!pPixels)
        return false;
    const DecodedImage decoded{pPixels, nWidth, nHeight, nComponents};
    texture = MakeTextureImage(decoded, bKeepAlpha, bFlipRows, nMaxSize);
    stbi_image_free(pPixels);
    return true;
}
