// The pixel converters that the picture makers call on what they drew: a palette image, RGBA,
// RGB and grey, as the files are written.
#include "images/pixel_convert.h"

namespace art {

Pixels paletteFrom(const Image& im, float dither, bool keepBlack)
{
    std::vector<uint8_t> rgb = toRgb8(im);
    std::vector<uint8_t> black(size_t(im.w) * im.h, 0);
    for (size_t i = 0; i < black.size(); ++i)
        black[i] = keepBlack && im.p[i * 4 + 3] < 0.5f / 255 ? 1 : 0;
    return quantise(rgb, im.w, im.h, dither, 256, &black);
}

Pixels rgbaFrom(const Image& im)
{
    Pixels px;
    px.w = im.w;
    px.h = im.h;
    px.kind = kRgba;
    px.data = toRgba8(im, true);
    return px;
}

Pixels rgbFrom(const Image& im)
{
    Pixels px;
    px.w = im.w;
    px.h = im.h;
    px.kind = kRgb;
    px.data = toRgb8(im);
    return px;
}

Pixels greyFrom(const Field& f)
{
    Pixels px;
    px.w = f.w;
    px.h = f.h;
    px.kind = kGrey;
    px.data.resize(f.v.size());
    for (size_t i = 0; i < f.v.size(); ++i)
        px.data[i] = uint8_t(std::lround(clamp01(f.v[i]) * 255));
    return px;
}

}  // namespace art
