// Turns an embedded "PNG" resource into a clamped, linearly filtered OpenGL texture.
#pragma once
#include "assets/png_bind.h"

#include <cstdint>

// Returns the new texture's name (bound to GL_TEXTURE_2D), or 0 when the image cannot be
// loaded. nMode is PNG_SOLID or PNG_ALPHA. Call with the rendering context current.
unsigned int LoadPngTexture(uint16_t nResourceId, int nMode);
