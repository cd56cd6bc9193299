// The committed WAVE files match the sound catalogue: format, rate, sample size, channels,
// block alignment and length, and they carry no chunks beyond fmt, fact and data.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kMsAdpcm = 2;

// What one file must contain. The id is the file's base name and also names the test case.
struct SoundCase {
    int id;
    uint16_t formatTag;
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    // In bytes. For PCM it is one sample for all channels, such as 2 for 16-bit mono; for ADPCM it
    // is a whole compressed block, 1024.
    uint16_t blockAlign;
    double seconds;
};

const SoundCase kSounds[] = {
    {128, kPcm, 11025, 8, 1, 1, 2.01},     {135, kMsAdpcm, 22050, 4, 2, 1024, 0.28},
    {136, kPcm, 8012, 16, 1, 2, 7.42},     {137, kPcm, 8012, 16, 1, 2, 3.94},
    {138, kPcm, 8012, 16, 1, 2, 10.91},    {139, kPcm, 8012, 16, 1, 2, 15.86},
    {140, kPcm, 8012, 16, 1, 2, 3.24},     {141, kMsAdpcm, 22050, 4, 2, 1024, 0.16},
    {142, kPcm, 44100, 16, 1, 2, 0.50},    {202, kPcm, 8012, 16, 1, 2, 0.56},
    {203, kPcm, 8012, 16, 1, 2, 0.84},     {204, kPcm, 8012, 16, 1, 2, 1.11},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SoundCase. Without it a failing case is shown as raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.id << ".wav (format " << c.formatTag << ", " << c.rate << " Hz, " << c.bits << " bits, " << c.channels
        << " channels, " << c.seconds << " s)";
}

// Little-endian, as RIFF stores its numbers. The at() calls throw on an offset past the end, so a
// short file fails the test and is not read out of bounds.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
// The upper half is widened before the shift: a uint16_t would be promoted to int, and a large
// value shifted by 16 would overflow it.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }

struct Chunk {
    size_t offset; // of the chunk's body
    uint32_t size;
};

class SoundCatalogue : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundCatalogue, FileMatchesCatalogue)
{
    const SoundCase& c = GetParam();
    std::string path = std::string(VANTREL_SOURCE_DIR) + "/assets/sounds/" + std::to_string(c.id) + ".wav";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), 12u);
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // The RIFF size leaves out its own eight bytes, the tag and the size field.
    EXPECT_EQ(U32(b, 4), b.size() - 8);

    // The map finds a chunk by tag; the order list beside it also shows sequence and repeats,
    // which the map would hide.
    std::map<std::string, Chunk> chunks;
    std::vector<std::string> order;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string tag(b.begin() + at, b.begin() + at + 4);
        uint32_t size = U32(b, at + 4);
        ASSERT_LE(at + 8 + size, b.size()) << tag << " runs past the end";
        chunks[tag] = {at + 8, size};
        order.push_back(tag);
        // Chunks start on even offsets and the pad byte is not part of the size: a size of 5 moves
        // on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    std::vector<std::string> expected = {"fmt ", "data"};
    if (c.formatTag == kMsAdpcm)
        expected = {"fmt ", "fact", "data"};
    // Must stop the test on a mismatch: the chunks[...] lookups below would otherwise insert an
    // empty entry at offset 0 for a missing tag.
    ASSERT_EQ(order, expected);

    const Chunk fmt = chunks["fmt "];
    EXPECT_EQ(U16(b, fmt.offset), c.formatTag);
    EXPECT_EQ(U16(b, fmt.offset + 2), c.channels);
    EXPECT_EQ(U32(b, fmt.offset + 4), c.rate);
    EXPECT_EQ(U16(b, fmt.offset + 12), c.blockAlign);
    EXPECT_EQ(U16(b, fmt.offset + 14), c.bits);
    const Chunk data = chunks["data"];

    double frames = 0.0;
    if (c.formatTag == kPcm) {
        EXPECT_EQ(fmt.size, 16u);
        // Bytes per second, for example 8012 * 2 = 16024. It is checked for PCM only.
        EXPECT_EQ(U32(b, fmt.offset + 8), c.rate * c.blockAlign);
        EXPECT_EQ(data.size % c.blockAlign, 0u);
        frames = static_cast<double>(data.size / c.blockAlign);
    } else {
        // The extension: samples per block, then the seven standard coefficient pairs.
        ASSERT_EQ(fmt.size, 50u);
        // The extension's 32 bytes are two 16-bit counts and seven pairs of 16-bit coefficients, 4
        // + 28. With the 16 basic bytes and this 2-byte length field they make up the 50 above.
        EXPECT_EQ(U16(b, fmt.offset + 16), 32u);
        uint32_t perBlock = U16(b, fmt.offset + 18);
        // Each channel has a 7-byte block header that already holds two samples, and each further
        // byte holds two 4-bit ones. For 1024 bytes in stereo: (1024 - 14) * 2 / 2 + 2 = 1012.
        EXPECT_EQ(perBlock, (c.blockAlign - 7u * c.channels) * 2u / c.channels + 2u);
        EXPECT_EQ(U16(b, fmt.offset + 20), 7u);
        const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
        for (int i = 0; i < 7; ++i) {
            // The cast brings back the sign: -256 is stored as 0xFF00.
            EXPECT_EQ(static_cast<int16_t>(U16(b, fmt.offset + 22 + 4 * i)), coefficients[i][0]);
            EXPECT_EQ(static_cast<int16_t>(U16(b, fmt.offset + 24 + 4 * i)), coefficients[i][1]);
        }
        ASSERT_EQ(chunks["fact"].size, 4u);
        uint32_t samples = U32(b, chunks["fact"].offset);
        ASSERT_EQ(data.size % c.blockAlign, 0u);
        uint32_t blocks = data.size / c.blockAlign;
        // The fact chunk counts the real samples; only the last block is padded.
        EXPECT_GT(samples, (blocks - 1) * perBlock);
        EXPECT_LE(samples, blocks * perBlock);
        frames = samples;
    }
    // Frames count one sample per channel, so stereo is not counted twice. The tolerance covers
    // the catalogue's lengths being given to two decimals.
    EXPECT_NEAR(frames / c.rate, c.seconds, 0.01);
}

// The ids must stay unique, since GoogleTest refuses two cases with the same name.
INSTANTIATE_TEST_SUITE_P(Wave, SoundCatalogue, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::to_string(info.param.id); });

} // namespace
