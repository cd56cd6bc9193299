// The size of the pictures that a view takes: the scale nearest to one texel per pixel, as the
// geometric mean across and down on a log scale, and the texture limit that a picture must fit.
#include "assets/texture_image.h"

#include <gtest/gtest.h>

namespace {

struct ViewCase {
    int nWidth, nHeight, nScale;
};

// Scale 2 wins from a view of 2 * 640 * 480 = 614400 pixels on, scale 4 from 4 * 614400 =
// 2457600: there the ratios of the two scales are 1/sqrt(2) and sqrt(2), equally far from one.
TEST(PictureScale, NearestToOneTexelPerPixelOnALogScaleTheLargerOnATie)
{
    const ViewCase kCases[] = {
        {0, 0, 1},          {152, 112, 1},       {640, 480, 1},      {800, 600, 1},
        {639, 960, 1},      {640, 960, 2},       {1024, 768, 2},     {1280, 960, 2},
        {1280, 1024, 2},    {1920, 1080, 2},     {1440, 1080, 2},    {480, 1920, 2},
        {6400, 100, 2},     {1919, 1280, 2},     {1920, 1280, 4},    {2560, 1440, 4},
        {3840, 2160, 4},    {7680, 4320, 4},     {65535, 65535, 4},
    };
    for (const ViewCase& c : kCases)
        EXPECT_EQ(PictureScaleForView(c.nWidth, c.nHeight), c.nScale) << c.nWidth << "x" << c.nHeight;
}

TEST(PictureScale, LargerIdsCollideWithNoCatalogueId)
{
    for (int nId : {100, 107, 131, 147})
        for (int nScale : kLargerPictureScales) {
            EXPECT_GT(LargerPictureId(nId, nScale), 1022);
            EXPECT_NE(LargerPictureId(nId, nScale), 2003);
        }
    EXPECT_EQ(LargerPictureId(134, 2), 1134);
    EXPECT_EQ(LargerPictureId(134, 4), 2134);
}

TEST(PictureScale, APictureFitsWhenItsPowerOfTwoSidesAreWithinTheLimit)
{
    EXPECT_TRUE(FitsTextureLimit(2048, 2048, 2048));
    EXPECT_TRUE(FitsTextureLimit(224, 228, 256));
    EXPECT_FALSE(FitsTextureLimit(2048, 1024, 1024));
    EXPECT_FALSE(FitsTextureLimit(1024, 2048, 1024));
    EXPECT_FALSE(FitsTextureLimit(257, 16, 256)); // its texture would be 512 wide
    EXPECT_FALSE(FitsTextureLimit(16, 16, 0));
}

} // namespace
