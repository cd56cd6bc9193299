// Decoding a PNG stream into the texels of a texture: the platform-free half of pngBindF.
#pragma once
#include "assets/texture_image.h"

#include <cstdio>

// Decodes the PNG in the stream from its current position and converts it for the texture (see
// MakeTextureImage). False, with the texture left as it was, when no PNG decodes from the stream.
bool DecodePngTexture(FILE* pFile, bool bKeepAlpha, bool bFlipRows, int nMaxSize, TextureImage& texture);
