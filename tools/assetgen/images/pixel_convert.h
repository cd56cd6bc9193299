// The pixel converters of the picture makers: what they draw (an Image or a Field) becomes the
// pixels of a file (images/fileio.h).
#pragma once
#include "images/fileio.h"
#include "images/raster.h"

namespace art {

// Quantises an opaque picture (premultiplied over black) to a palette image; pixels whose
// coverage is zero become exactly black.
Pixels paletteFrom(const Image& im, float dither, bool keepBlack = true);
Pixels rgbaFrom(const Image& im);
Pixels rgbFrom(const Image& im);
Pixels greyFrom(const Field& f);

}  // namespace art
