// Decoding a PNG stream into texels: every colour type and depth that the decoder meets, both
// load modes, and streams that hold no picture. The inputs are the fuzz targets' committed seeds
// and findings: one byte of options and four of maximum texture size, then the stream.
#include "assets/png_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Decoded {
    bool bOk = false;
    TextureImage texture;
};

// Decodes a committed fuzz input as the fuzz target does: bit 0 of the first byte keeps the
// alpha channel, bit 1 flips the rows, the next four bytes are the maximum texture size.
Decoded DecodeSeed(const std::string& name)
{
    Decoded result;
    const std::string path = std::string(VANTREL_SOURCE_DIR) + "/tests/fuzz/corpus/png/" + name;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    uint8_t abOptions[5] = {};
    if (!pFile || std::fread(abOptions, 1, sizeof abOptions, pFile) != sizeof abOptions) {
        ADD_FAILURE() << "cannot read " << path;
        if (pFile)
            std::fclose(pFile);
        return result;
    }
    const int nMaxSize = static_cast<int>(uint32_t{abOptions[1]} | uint32_t{abOptions[2]} << 8 |
                                          uint32_t{abOptions[3]} << 16 | uint32_t{abOptions[4]} << 24);
    result.texture.nWidth = -1;
    result.bOk = DecodePngTexture(pFile, (abOptions[0] & 1) != 0, (abOptions[0] & 2) != 0, nMaxSize, result.texture);
    std::fclose(pFile);
    return result;
}

TEST(PngDecode, EveryColourTypePerLoadModeAndSizeLimit)
{
    struct Case {
        const char* pszSeed;
        int nWidth, nHeight, nComponents;
    };
    const Case aCases[] = {
        {"grey-solid", 8, 4, 3},
        {"rgb-solid", 8, 4, 3},
        {"palette-alpha", 8, 4, 3},
        {"grey-alpha-alpha", 8, 4, 4},
        {"grey-alpha-solid", 8, 4, 3},
        {"rgba-alpha", 8, 4, 4},
        {"rgba-solid-unflipped", 8, 4, 3},
        {"grey-16-bit", 8, 4, 3},
        {"grey-1-bit", 8, 2, 3},
        {"palette-trns", 8, 4, 4}, // the transparency chunk gives the palette an alpha channel
        {"rgb-interlaced", 8, 4, 3},
        {"image-133", 256, 512, 3},
        {"image-105", 16, 16, 4},
        {"rgba-max-2", 2, 2, 4},
        {"rgb-max-0", 1, 1, 3},
        {"rgb-max-negative", 1, 1, 3},
        {"crash-max-size-100", 64, 64, 3}, // 256 by 512 within a limit that is no power of two
    };
    for (const Case& c : aCases) {
        const Decoded decoded = DecodeSeed(c.pszSeed);
        ASSERT_TRUE(decoded.bOk) << c.pszSeed;
        EXPECT_EQ(decoded.texture.nWidth, c.nWidth) << c.pszSeed;
        EXPECT_EQ(decoded.texture.nHeight, c.nHeight) << c.pszSeed;
        EXPECT_EQ(decoded.texture.nComponents, c.nComponents) << c.pszSeed;
        EXPECT_EQ(decoded.texture.texels.size(), static_cast<size_t>(c.nWidth) * c.nHeight * c.nComponents)
            << c.pszSeed;
    }
}

TEST(PngDecode, TexelsHoldTheStoredValues)
{
    // The 5 by 3 grey picture's pixel (x, y) is 50x + 20y; its bottom row (y 2) comes first.
    const Decoded grey = DecodeSeed("grey-solid");
    ASSERT_TRUE(grey.bOk);
    EXPECT_EQ(grey.texture.texels[0], 40);
    EXPECT_EQ(grey.texture.texels[3 * 7], 240); // texel 7 samples column 4
    // 16 bits per sample keep their high byte.
    const Decoded deep = DecodeSeed("grey-16-bit");
    ASSERT_TRUE(deep.bOk);
    EXPECT_EQ(deep.texture.texels[3 * 7], 240);
    // Pixel (0, 2) is palette entry 2, green.
    const Decoded palette = DecodeSeed("palette-alpha");
    ASSERT_TRUE(palette.bOk);
    EXPECT_EQ(palette.texture.texels[0], 0);
    EXPECT_EQ(palette.texture.texels[1], 255);
    EXPECT_EQ(palette.texture.texels[2], 0);
}

TEST(PngDecode, EmptyDataChunksHoldNothing)
{
    // An empty IDAT chunk ahead of the image data made the decoder call memcpy with a null
    // pointer (the image fuzz target's finding): the same picture decodes as without it.
    const struct {
        const char* pszSeed;
        const char* pszSame;
    } aCases[] = {{"empty-idat-before-data", "rgb-solid"}, {"empty-idat-after-palette", "palette-alpha"}};
    for (const auto& c : aCases) {
        const Decoded decoded = DecodeSeed(c.pszSeed);
        const Decoded same = DecodeSeed(c.pszSame);
        ASSERT_TRUE(decoded.bOk) << c.pszSeed;
        EXPECT_EQ(decoded.texture.nWidth, same.texture.nWidth) << c.pszSeed;
        EXPECT_EQ(decoded.texture.nComponents, same.texture.nComponents) << c.pszSeed;
        EXPECT_EQ(decoded.texture.texels, same.texture.texels) << c.pszSeed;
    }
    // Still refused where the decoder refuses them: before a palette image's palette. The fuzz
    // target's own inputs hold damaged data after the empty chunk, or end inside its CRC.
    for (const char* pszSeed : {"empty-idat-before-palette", "crash-empty-idat-first", "crash-empty-idat-rgba",
                                "crash-empty-idat-crc-cut"})
        EXPECT_FALSE(DecodeSeed(pszSeed).bOk) << pszSeed;
}

TEST(PngDecode, ChunksLongerThanTheStreamFailBeforeTheirSizeIsReserved)
{
    // A data chunk claiming a gigabyte of a short stream had the decoder reserve 2 GB (the image
    // fuzz target's finding) before failing; now it fails at once.
    for (const char* pszSeed : {"idat-longer-than-stream", "oom-chunk-longer-than-stream"})
        EXPECT_FALSE(DecodeSeed(pszSeed).bOk) << pszSeed;
    // The end chunk's length is never read: the picture still decodes.
    const Decoded decoded = DecodeSeed("iend-longer-than-stream");
    ASSERT_TRUE(decoded.bOk);
    EXPECT_EQ(decoded.texture.texels, DecodeSeed("rgb-solid").texture.texels);
}

TEST(PngDecode, StreamsWithoutAPictureFailAndLeaveTheTextureAlone)
{
    for (const char* pszSeed : {"not-a-png", "empty-stream"}) {
        const Decoded decoded = DecodeSeed(pszSeed);
        EXPECT_FALSE(decoded.bOk) << pszSeed;
        EXPECT_EQ(decoded.texture.nWidth, -1) << pszSeed;
        EXPECT_TRUE(decoded.texture.texels.empty()) << pszSeed;
    }
}

} // namespace
