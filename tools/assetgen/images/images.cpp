// GenerateImages: makes every picture, writes them, checks them against each other and
// against the clocks' geometry, and with a docs folder draws the contact sheet and the
// composed clocks.
#include "images/images.h"

#include "images/pictures.h"

#include <cstdio>

namespace art {

// The colour goes in premultiplied, so partly covered pixels darken towards black. Coverage counts
// as zero below 0.5 / 255, where an 8-bit alpha would round to 0. Without keepBlack the mask is
// still passed, but flags nothing.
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
    // Values outside 0..1 are clamped rather than wrapped; 0.5 becomes 127.5 and rounds to 128.
    px.data.resize(f.v.size());
    for (size_t i = 0; i < f.v.size(); ++i)
        px.data[i] = uint8_t(std::lround(clamp01(f.v[i]) * 255));
    return px;
}

}  // namespace art

bool GenerateImages(const std::string& artDir, const std::string& docsDir)
{
    using namespace art;
    Catalogue cat;
    MakeBirdClock(cat);
    MakeWestminster(cat);
    MakeAlarmClock(cat);
    MakeSponsor(cat);
    MakeIcon(cat);
    // setFont only records a wrong font and lets drawing go on, so the test has to follow all the
    // makers. Stopping here keeps pictures with substituted lettering from being written.
    if (!fontsOk())
        return false;
    for (const auto& [id, px] : cat.png) {
        std::string path = artDir + "/" + std::to_string(id) + ".png";
        if (!writePng(path, px)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    if (!cat.aboutIndices.empty() && !writeBmp4(artDir + "/about.bmp", 79, 94, cat.aboutIndices, cat.aboutPalette))
        return false;
    if (!cat.icon.empty() && !writeIco(artDir + "/vantrel.ico", cat.icon))
        return false;
    // This reads from the folder, so it must come after the last write. A failure leaves the
    // written files in place.
    if (!CheckCatalogue(artDir))
        return false;
    if (!docsDir.empty() && !WriteDocs(cat, docsDir))
        return false;
    return true;
}
