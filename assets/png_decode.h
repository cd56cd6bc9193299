// Decoding a PNG stream into the texels of a texture: the platform-free half of pngBindF.
#pragma once
#include "assets/texture_image.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Decodes the PNG in the stream from its current position and converts it for the texture (see
// MakeTextureImage). False, with the texture left as it was, when no PNG decodes from the stream.
bool DecodePngTexture(FILE* pFile, bool bKeepAlpha, bool bFlipRows, int nMaxSize, TextureImage& texture);

// The bytes of the stream from its current position to its end.
std::vector<uint8_t> ReadPngStream(FILE* pFile);

// DecodePngTexture on bytes read from a stream; safe to call on several threads at once.
bool DecodePngBytes(const std::vector<uint8_t>& bytes, bool bKeepAlpha, bool bFlipRows, int nMaxSize,
                    TextureImage& texture);

// What DecodePngTexture and the texture loaders decode with: DecodePngBytes, unless a test puts
// in a decoder that throws, as a failed allocation does.
extern bool (*g_pfnDecodePngBytes)(const std::vector<uint8_t>& bytes, bool bKeepAlpha, bool bFlipRows, int nMaxSize,
                                   TextureImage& texture);
