// Texels from decoded pixels, and the temporary file's fallback name.
#include "assets/temp_names.h"
#include "assets/texture_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(TextureImage, SidesGrowToThePowerOfTwoWithinTheLimit)
{
    EXPECT_EQ(TextureSide(211, 4096), 256);
    EXPECT_EQ(TextureSide(86, 4096), 128);
    EXPECT_EQ(TextureSide(56, 4096), 64);
    EXPECT_EQ(TextureSide(512, 4096), 512);
    EXPECT_EQ(TextureSide(1, 4096), 1);
    EXPECT_EQ(TextureSide(5000, 4096), 4096);
    // A limit that is not a power of two (the image fuzz target's finding) cuts to the power of
    // two below it; a limit below 2 leaves a side of 1; a huge one does not overflow.
    EXPECT_EQ(TextureSide(256, 100), 64);
    EXPECT_EQ(TextureSide(100, 100), 64);
    EXPECT_EQ(TextureSide(5, 0), 1);
    EXPECT_EQ(TextureSide(5, -1), 1);
    EXPECT_EQ(TextureSide(INT_MAX, INT_MAX), 1 << 30);
}

// A 3 by 2 grey-and-alpha picture: top row 10 20 30, bottom row 40 50 60, alpha 200.
const uint8_t kGreyAlpha[] = {10, 200, 20, 200, 30, 200, 40, 200, 50, 200, 60, 200};

TEST(TextureImage, GreyWithAlphaPerMode)
{
    const DecodedImage image{kGreyAlpha, 3, 2, 2};
    const TextureImage solid = MakeTextureImage(image, false, false, 4096);
    EXPECT_EQ(solid.nComponents, 3);
    EXPECT_EQ(solid.nWidth, 4);
    EXPECT_EQ(solid.nHeight, 2);
    EXPECT_EQ(solid.texels[0], 10);
    EXPECT_EQ(solid.texels[1], 10);
    EXPECT_EQ(solid.texels[2], 10);

    const TextureImage alpha = MakeTextureImage(image, true, false, 4096);
    EXPECT_EQ(alpha.nComponents, 4);
    EXPECT_EQ(alpha.texels[3], 200);
}

TEST(TextureImage, StandardOrientationPutsTheFirstRowLast)
{
    const DecodedImage image{kGreyAlpha, 3, 2, 2};
    const TextureImage flipped = MakeTextureImage(image, false, true, 4096);
    EXPECT_EQ(flipped.texels[0], 40); // bottom row first
    EXPECT_EQ(flipped.texels[static_cast<size_t>(flipped.nWidth) * 3], 10);
}

// Pictures already a power of two wide in the texture's layout (all of ours) are copied row by
// row: each row whole and in its place, the last picture row first.
TEST(TextureImage, RowsOfTheTexturesLayoutAreCopiedWhole)
{
    // 2 by 3: rows A, B, C from the top, each pixel's bytes distinct.
    const uint8_t kRgb[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26};
    const uint8_t kRgba[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14,
                             15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28};
    struct Case {
        DecodedImage image;
        bool bKeepAlpha;
        std::vector<uint8_t> expected; // 2 by 4: rows C, C, B, A (nearest rows, bottom first)
    };
    const Case kCases[] = {
        {{kRgb, 2, 3, 3}, false, {21, 22, 23, 24, 25, 26, 21, 22, 23, 24, 25, 26, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6}},
        {{kRgba, 2, 3, 4},
         true,
         {21, 22, 23, 24, 25, 26, 27, 28, 21, 22, 23, 24, 25, 26, 27, 28,
          11, 12, 13, 14, 15, 16, 17, 18, 1,  2,  3,  4,  5,  6,  7,  8}},
    };
    for (const Case& c : kCases) {
        const TextureImage texture = MakeTextureImage(c.image, c.bKeepAlpha, true, 4096);
        EXPECT_EQ(texture.nWidth, 2);
        EXPECT_EQ(texture.nHeight, 4);
        EXPECT_EQ(texture.texels, c.expected) << c.image.nComponents << " components";
    }
}

TEST(TextureImage, NearestResamplingCoversTheWholePicture)
{
    const DecodedImage image{kGreyAlpha, 3, 2, 2};
    const TextureImage texture = MakeTextureImage(image, false, false, 4096);
    // 3 columns stretched to 4: 10 10 20 30, so the last column is the picture's last.
    EXPECT_EQ(texture.texels[0 * 3], 10);
    EXPECT_EQ(texture.texels[1 * 3], 10);
    EXPECT_EQ(texture.texels[2 * 3], 20);
    EXPECT_EQ(texture.texels[3 * 3], 30);
}

TEST(TempNames, FallbackName)
{
    char szName[kTempNameSize];
    ASSERT_TRUE(BuildFallbackTempName("C:\\Temp", szName, sizeof szName));
    EXPECT_STREQ(szName, "C:\\Temp\\Mavrex.tmp");
    ASSERT_TRUE(BuildFallbackTempName("C:\\Temp\\", szName, sizeof szName));
    EXPECT_STREQ(szName, "C:\\Temp\\Mavrex.tmp"); // no second backslash
    ASSERT_TRUE(BuildFallbackTempName(".", szName, sizeof szName));
    EXPECT_STREQ(szName, ".\\Mavrex.tmp");

    // 249 characters and a backslash leave exactly room for the file name and its NUL.
    const std::string fits(249, 'd');
    ASSERT_TRUE(BuildFallbackTempName(fits.c_str(), szName, sizeof szName));
    EXPECT_EQ(std::string(szName), fits + "\\Mavrex.tmp");
    const std::string tooLong(250, 'd');
    EXPECT_FALSE(BuildFallbackTempName(tooLong.c_str(), szName, sizeof szName));
    EXPECT_STREQ(szName, "");
}

} // namespace
