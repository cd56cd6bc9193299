// GenerateImages: makes every picture, writes them, checks them against each other and
// against the clocks' geometry, and with a docs folder draws the contact sheet and the
// composed clocks. The pictures' makers convert what they draw with images/pixel_convert.h.
#include "images/images.h"

#include "images/pictures.h"

#include <cstdio>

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
