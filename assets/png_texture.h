// Turns an embedded "PNG" resource into a clamped, linearly filtered OpenGL texture.
#pragma once
#include "assets/png_bind.h"

#include <cstddef>
#include <cstdint>

// Returns the new texture's name (bound to GL_TEXTURE_2D), or 0 when the image cannot be
// loaded. nMode is PNG_SOLID or PNG_ALPHA. Call with the rendering context current.
unsigned int LoadPngTexture(uint16_t nResourceId, int nMode);

// Loads the picture at the size that suits a view of this many pixels (see
// PictureScaleForView), within the context's texture limit; a larger size that is missing, too
// large or fails to load gives way to the next smaller, and in the end to the catalogue's
// picture. The texture's coordinates are the same at every size.
unsigned int LoadPngTextureForView(uint16_t nResourceId, int nMode, int nViewWidth, int nViewHeight);

// One picture of a clock's and where its texture's name goes.
struct TextureRequest {
    uint16_t nResourceId;
    int nMode;
    uint32_t* pnTexture;
};

// LoadPngTextureForView for each of a clock's pictures, giving the same textures, but with the
// larger pictures decoded side by side on worker threads.
void LoadPngTexturesForView(const TextureRequest* pRequests, size_t nCount, int nViewWidth, int nViewHeight);

// Loads the larger sizes: LoadPngTexture, unless a test makes them fail.
extern unsigned int (*g_pfnLoadLargerPicture)(uint16_t nResourceId, int nMode);
