// A small PNG-to-texture layer: decodes a PNG from an open stream into a new, bound
// OpenGL texture. Built on stb_image.
#pragma once
#include "assets/texture_image.h"

#include <cstdio>

constexpr int PNG_SOLID = -1; // opaque: red, green and blue only
constexpr int PNG_ALPHA = -2; // keeps the image's alpha channel where it has one

struct pngInfo; // not used by the saver: callers pass nullptr

// 1: the first row of the file becomes the texture's last row, so (0, 0) is the picture's
// bottom-left corner. Applies to the following loads.
void pngSetStandardOrientation(int nStandard);

// Decodes the stream from its current position; level 0 only (nMipmap must be 0).
// Returns the new texture's name, bound to GL_TEXTURE_2D, or 0 when decoding fails (for want of
// memory too) or the context has no memory for the texels.
unsigned int pngBindF(FILE* pFile, int nMipmap, int nTrans, pngInfo* pInfo, int nWrapST, int nMinFilter,
                      int nMagFilter);

// The second half of pngBindF: texels already decoded to a new texture, bound to GL_TEXTURE_2D;
// 0 when the context has no memory for them.
unsigned int UploadTexture(const TextureImage& texture, int nWrapST, int nMinFilter, int nMagFilter);
