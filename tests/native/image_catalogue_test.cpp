// The committed pictures have the formats that the clocks and the resource script rely on:
// every PNG's size, colour type, depth, declared gamma and chunks; the About bitmap's
// 16-colour layout with its colour key; the icon's nine images. (How the pictures fit
// together, masks against cases and moving parts against their boxes, is checked by the
// generator itself each time it writes them.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const std::string& name)
{
    std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/assets/art/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// The chunks of a PNG file in order; empty when the signature or a length is wrong.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& f)
{
    static const uint8_t kSig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<Chunk> out;
    if (f.size() < 8 || std::memcmp(f.data(), kSig, 8) != 0)
        return out;
    size_t pos = 8;
    while (pos + 12 <= f.size()) {
        uint32_t len = Be32(&f[pos]);
        if (pos + 12 + len > f.size())
            return {};
        Chunk c;
        c.type.assign(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        c.data.assign(f.begin() + long(pos + 8), f.begin() + long(pos + 8 + len));
        out.push_back(c);
        pos += 12 + len;
        if (c.type == "IEND")
            break;
    }
    return out;
}

struct PngRow {
    int id;
    uint32_t width, height;
    int colourType;  // 0 grey, 2 RGB, 3 palette, 6 RGBA
};

const PngRow kPngs[] = {
    {100, 512, 512, 3}, {101, 64, 64, 6},   {102, 128, 256, 3}, {103, 64, 32, 6},
    {104, 64, 16, 6},   {105, 16, 16, 6},   {106, 211, 86, 2},  {107, 512, 512, 0},
    {131, 56, 57, 3},   {132, 64, 16, 6},   {133, 256, 512, 0}, {134, 256, 512, 3},
    {144, 128, 128, 6}, {145, 128, 64, 6},  {146, 256, 64, 6},  {147, 512, 512, 3},
};

TEST(ImageCatalogue, EveryPngHasItsSizeTypeDepthGammaAndNoOtherAncillaryChunk)
{
    for (const PngRow& row : kPngs) {
        SCOPED_TRACE("image " + std::to_string(row.id));
        std::vector<uint8_t> file = ReadFile(std::to_string(row.id) + ".png");
        ASSERT_FALSE(file.empty());
        EXPECT_LT(file.size(), 100u * 1024u);
        std::vector<Chunk> chunks = Chunks(file);
        ASSERT_GE(chunks.size(), 3u);
        ASSERT_EQ(chunks.front().type, "IHDR");
        ASSERT_EQ(chunks.front().data.size(), 13u);
        const uint8_t* ihdr = chunks.front().data.data();
        EXPECT_EQ(Be32(ihdr), row.width);
        EXPECT_EQ(Be32(ihdr + 4), row.height);
        EXPECT_EQ(ihdr[8], 8);  // bits per sample
        EXPECT_EQ(ihdr[9], row.colourType);
        EXPECT_EQ(ihdr[12], 0);  // not interlaced
        EXPECT_EQ(chunks.back().type, "IEND");

        int gama = 0, plte = 0;
        for (const Chunk& c : chunks) {
            if (c.type == "gAMA") {
                ++gama;
                ASSERT_EQ(c.data.size(), 4u);
                EXPECT_EQ(Be32(c.data.data()), 45455u);
            } else if (c.type == "PLTE") {
                ++plte;
                EXPECT_EQ(c.data.size(), 256u * 3u);
            } else {
                // only the critical chunks besides the gamma: no tRNS, no time or text
                EXPECT_TRUE(c.type == "IHDR" || c.type == "IDAT" || c.type == "IEND") << c.type;
            }
        }
        EXPECT_EQ(gama, 1);
        EXPECT_EQ(plte, row.colourType == 3 ? 1 : 0);
    }
}

TEST(ImageCatalogue, AboutBitmapIsSixteenColoursUncompressedWithItsColourKey)
{
    std::vector<uint8_t> f = ReadFile("about.bmp");
    ASSERT_GE(f.size(), 14u + 40u + 64u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Le32(&f[2]), f.size());
    const uint8_t* h = &f[14];
    EXPECT_EQ(Le32(h), 40u);       // BITMAPINFOHEADER
    EXPECT_EQ(Le32(h + 4), 79u);   // width
    EXPECT_EQ(Le32(h + 8), 94u);   // height, bottom-up
    EXPECT_EQ(Le16(h + 12), 1);    // planes
    EXPECT_EQ(Le16(h + 14), 4);    // bits per pixel
    EXPECT_EQ(Le32(h + 16), 0u);   // BI_RGB
    uint32_t used = Le32(h + 32);
    EXPECT_TRUE(used == 0 || used == 16);
    uint32_t offBits = Le32(&f[10]);
    EXPECT_EQ(offBits, 14u + 40u + 16u * 4u);
    const uint32_t rowBytes = 40;  // 79 pixels at 4 bits, padded to 4 bytes
    ASSERT_EQ(f.size(), offBits + rowBytes * 94);

    // Which palette entries hold the key colour RGB(0, 128, 128), stored as B, G, R, 0.
    std::vector<bool> isKey(16);
    int keys = 0;
    for (int i = 0; i < 16; ++i) {
        const uint8_t* q = &f[14 + 40 + size_t(i) * 4];
        isKey[size_t(i)] = q[0] == 128 && q[1] == 128 && q[2] == 0;
        keys += isKey[size_t(i)];
    }
    EXPECT_EQ(keys, 1);
    // The key is the background around the figure: a fair share of the pixels, not most.
    auto index = [&](int x, int y) {
        uint8_t b = f[offBits + size_t(93 - y) * rowBytes + size_t(x / 2)];
        return x % 2 ? b & 15 : b >> 4;
    };
    int keyed = 0;
    for (int y = 0; y < 94; ++y)
        for (int x = 0; x < 79; ++x)
            keyed += isKey[size_t(index(x, y))];
    EXPECT_GT(keyed, 79 * 94 / 10) << "little background";
    EXPECT_LT(keyed, 79 * 94 / 2) << "little figure";
}

TEST(ImageCatalogue, IconHoldsNineImagesAtThreeSizesAndThreeDepths)
{
    std::vector<uint8_t> f = ReadFile("vantrel.ico");
    ASSERT_GE(f.size(), 6u + 9u * 16u);
    EXPECT_EQ(Le16(&f[0]), 0);
    EXPECT_EQ(Le16(&f[2]), 1);  // icon
    ASSERT_EQ(Le16(&f[4]), 9);
    int seen[3][3] = {};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const uint8_t* e = &f[6 + size_t(i) * 16];
        int size = e[0], bpp = Le16(e + 6);
        EXPECT_EQ(e[1], size);
        EXPECT_EQ(e[2], bpp == 4 ? 16 : 0);
        EXPECT_EQ(Le16(e + 4), 1);
        uint32_t bytes = Le32(e + 8), offset = Le32(e + 12);
        ASSERT_LE(size_t(offset) + bytes, f.size());
        const uint8_t* h = &f[offset];
        EXPECT_EQ(Le32(h), 40u);
        EXPECT_EQ(int(Le32(h + 4)), size);
        EXPECT_EQ(int(Le32(h + 8)), 2 * size);  // colour image and mask
        EXPECT_EQ(Le16(h + 14), bpp);
        EXPECT_EQ(Le32(h + 16), 0u);
        int colours = bpp == 24 ? 0 : 1 << bpp;
        uint32_t xorRow = uint32_t((size * bpp + 31) / 32 * 4), andRow = uint32_t((size + 31) / 32 * 4);
        EXPECT_EQ(bytes, 40 + 4 * uint32_t(colours) + (xorRow + andRow) * uint32_t(size));
        int si = size == 48 ? 0 : size == 32 ? 1 : size == 16 ? 2 : -1;
        int bi = bpp == 4 ? 0 : bpp == 8 ? 1 : bpp == 24 ? 2 : -1;
        ASSERT_GE(si, 0);
        ASSERT_GE(bi, 0);
        ++seen[si][bi];
    }
    for (auto& row : seen)
        for (int n : row)
            EXPECT_EQ(n, 1);
}

}  // namespace
