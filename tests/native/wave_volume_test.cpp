// Scaling a sound's samples for the saver's own volume, and reading WAVE files.
#include "clocks/wave_volume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Copies the sample bytes out of a parsed file, so the result does not depend on the wave's
// lifetime. The copy goes through memcpy because pSamples is a byte pointer with no promise of
// 16-bit alignment.
std::vector<int16_t> Samples16(const std::vector<uint8_t>& wave)
{
    WaveInfo info;
    EXPECT_TRUE(ParseWave(wave.data(), wave.size(), info));
    std::vector<int16_t> samples(info.nSamplesSize / 2);
    std::memcpy(samples.data(), info.pSamples, samples.size() * 2);
    return samples;
}

// Scaling drops the fraction toward zero for both signs: at 50 per cent 32767 gives 16383 and -999
// gives -499, and at 1 per cent -999 gives -9, where rounding down would give -10.
TEST(WaveVolume, SixteenBitSamplesScaleLinearly)
{
    // Both ends of the 16-bit range, an odd negative value, and the smallest sample, which
    // vanishes below 100 per cent.
    const std::vector<int16_t> source = {32767, -32768, 1000, -999, 1, 0};
    struct Case {
        int nPercent;
        std::vector<int16_t> expected;
    };
    const Case aCases[] = {
        {100, {32767, -32768, 1000, -999, 1, 0}},
        {50, {16383, -16384, 500, -499, 0, 0}},
        {1, {327, -327, 10, -9, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : aCases) {
        // The source is passed as bytes with its size in bytes, hence the factor of 2.
        const std::vector<uint8_t> wave = ScaledPcmWave(1, 8012, 16, reinterpret_cast<const uint8_t*>(source.data()),
                                                        source.size() * 2, c.nPercent);
        EXPECT_EQ(Samples16(wave), c.expected) << c.nPercent << " per cent";
    }
}

// 8-bit samples are unsigned with silence at 128, so only the distance from 128 is scaled: at half
// volume 255 becomes 128 + 127 / 2 = 191, and 0 becomes 128 - 64 = 64.
TEST(WaveVolume, EightBitSamplesScaleAroundTheirMiddle)
{
    const uint8_t abSource[] = {255, 0, 128, 130};
    const std::vector<uint8_t> half = ScaledPcmWave(1, 11025, 8, abSource, sizeof abSource, 50);
    WaveInfo info;
    ASSERT_TRUE(ParseWave(half.data(), half.size(), info));
    EXPECT_EQ(std::vector<uint8_t>(info.pSamples, info.pSamples + info.nSamplesSize),
              (std::vector<uint8_t>{191, 64, 128, 129}));
    // At zero volume each sample must become 128; a byte of 0 would be the lowest level of the
    // wave, not silence.
    const std::vector<uint8_t> silent = ScaledPcmWave(1, 11025, 8, abSource, sizeof abSource, 0);
    ASSERT_TRUE(ParseWave(silent.data(), silent.size(), info));
    EXPECT_EQ(std::vector<uint8_t>(info.pSamples, info.pSamples + info.nSamplesSize),
              (std::vector<uint8_t>(4, 128)));
}

// Uses two channels and another rate than the other tests, so that a header with fixed values
// would show up. The format tag 1 is PCM.
TEST(WaveVolume, TheScaledCopyKeepsTheFormat)
{
    const uint8_t abSource[8] = {};
    const std::vector<uint8_t> wave = ScaledPcmWave(2, 22050, 16, abSource, sizeof abSource, 50);
    WaveInfo info;
    ASSERT_TRUE(ParseWave(wave.data(), wave.size(), info));
    EXPECT_EQ(info.nFormatTag, 1);
    EXPECT_EQ(info.nChannels, 2);
    EXPECT_EQ(info.nSampleRate, 22050u);
    EXPECT_EQ(info.nBitsPerSample, 16);
    EXPECT_EQ(info.nSamplesSize, 8u);
    // A sample size that cannot be scaled is reported by an empty result, which callers can test
    // before they parse.
    EXPECT_TRUE(ScaledPcmWave(1, 8000, 4, abSource, sizeof abSource, 50).empty()) << "only 8 and 16 bits";
}

TEST(WaveVolume, ParseSkipsOtherChunksAndRefusesTruncatedFiles)
{
    // An odd-sized chunk before the format is padded to an even size.
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0,
                                 'a', 'b', 'c', 0};
    // At 100 per cent these bytes pass through unchanged, so they can be compared directly with
    // what ParseWave finds.
    const uint8_t abSamples[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> pcm = ScaledPcmWave(1, 8012, 16, abSamples, sizeof abSamples, 100);
    // The first 12 bytes of pcm are its own RIFF and WAVE header; what follows, the format and
    // data chunks, is appended after the LIST chunk. That chunk states 3 bytes but takes 4 with
    // its pad, so a parser that stepped by 3 would look for the next tag one byte early. The RIFF
    // size stays 0 here, so parsing must not depend on it.
    file.insert(file.end(), pcm.begin() + 12, pcm.end());
    WaveInfo info;
    ASSERT_TRUE(ParseWave(file.data(), file.size(), info));
    EXPECT_EQ(info.nSampleRate, 8012u);
    ASSERT_EQ(info.nSamplesSize, 4u);
    EXPECT_EQ(std::memcmp(info.pSamples, abSamples, 4), 0);

    // pcm is 48 bytes long. The cuts leave 47 bytes, ending inside the samples; 43, ending inside
    // the data chunk's header; and 20, ending right after the format chunk's header.
    for (size_t nCut : {size_t{1}, size_t{5}, pcm.size() - 20})
        EXPECT_FALSE(ParseWave(pcm.data(), pcm.size() - nCut, info)) << "cut by " << nCut;
    // One byte less than the RIFF and WAVE header needs.
    EXPECT_FALSE(ParseWave(pcm.data(), 11, info));
}

// A WAVE file of the given chunks, each a tag and its data, written as they are: no pad byte is
// added, so that a case can leave one out.
std::vector<uint8_t> RiffOf(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& chunks)
{
    // The four zeros hold the place of the RIFF size, which is known only once the chunks have
    // been added.
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& chunk : chunks) {
        // Just four characters are copied, without the terminating null, so each tag needs at
        // least four: hence the space in "fmt ".
        file.insert(file.end(), chunk.first, chunk.first + 4);
        const size_t nSize = chunk.second.size();
        // Chunk sizes are stored low byte first: 3 becomes 3, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(nSize >> (8 * i)));
        file.insert(file.end(), chunk.second.begin(), chunk.second.end());
    }
    // The RIFF size leaves out the tag and the size field themselves, 8 bytes.
    const size_t nRiff = file.size() - 8;
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(nRiff >> (8 * i));
    return file;
}

// The format chunk of 8-bit mono PCM at 11025 Hz.
const std::vector<uint8_t> kPcm8Format = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};

// In the first row the file ends at byte 47 and in the last at byte 55, while stepping over the
// pad leads to 48 and 56. The parser must accept such an end without reading there.
TEST(WaveVolume, OddChunkWithoutItsPadAtTheEndIsReadWithinTheFile)
{
    struct Case {
        const char* pszRow;
        std::vector<std::pair<const char*, std::vector<uint8_t>>> chunks;
        size_t nSamples;
    };
    const Case aCases[] = {
        {"odd data chunk last, no pad", {{"fmt ", kPcm8Format}, {"data", {1, 2, 3}}}, 3},
        {"odd data chunk last, padded", {{"fmt ", kPcm8Format}, {"data", {1, 2, 3, 0}}}, 4},
        {"odd chunk after the data, no pad", {{"fmt ", kPcm8Format}, {"data", {1, 2}}, {"LIST", {'a'}}}, 2},
    };
    for (const Case& c : aCases) {
        // Its own allocation of exactly the file's size: a read past it is caught by the sanitizer.
        const std::vector<uint8_t> file = RiffOf(c.chunks);
        const std::unique_ptr<uint8_t[]> pExact(new uint8_t[file.size()]);
        std::memcpy(pExact.get(), file.data(), file.size());
        WaveInfo info;
        // This has to stop the test on failure, since the lines below read through info.pSamples.
        ASSERT_TRUE(ParseWave(pExact.get(), file.size(), info)) << c.pszRow;
        EXPECT_EQ(info.nSamplesSize, c.nSamples) << c.pszRow;
        EXPECT_EQ(info.pSamples[0], 1) << c.pszRow;
        // pSamples points into the parsed buffer itself, so the end of the samples can be compared
        // with the buffer's end.
        EXPECT_LE(info.pSamples + info.nSamplesSize, pExact.get() + file.size()) << c.pszRow;
    }
}

// Chunks start at even offsets, so three one-byte samples are followed by a zero. The RIFF size
// counts that byte, the data chunk's size does not.
TEST(WaveVolume, OddNumberOfEightBitSamplesGetsItsPadByte)
{
    const uint8_t abSource[] = {255, 0, 130};
    const std::vector<uint8_t> wave = ScaledPcmWave(1, 11025, 8, abSource, sizeof abSource, 100);
    ASSERT_EQ(wave.size(), 44u + 3 + 1) << "header, three samples and the pad byte";
    EXPECT_EQ(wave.back(), 0);
    // The size is put together low byte first. The top byte is widened to unsigned before its
    // shift, because a byte is promoted to int and a shift by 24 could reach the sign bit.
    const uint32_t nRiff = wave[4] | wave[5] << 8 | wave[6] << 16 | static_cast<uint32_t>(wave[7]) << 24;
    EXPECT_EQ(nRiff, wave.size() - 8) << "the RIFF size counts the pad byte";
    WaveInfo info;
    ASSERT_TRUE(ParseWave(wave.data(), wave.size(), info));
    EXPECT_EQ(std::vector<uint8_t>(info.pSamples, info.pSamples + info.nSamplesSize),
              (std::vector<uint8_t>{255, 0, 130})) << "the data chunk's size leaves the pad out";
}

// The extended format has 18 fixed bytes, the last two stating how many extra bytes follow. It
// holds when 18 plus that number is at most the chunk's size: 18 + 32 = 50 fits in 50, 18 + 33 =
// 51 does not.
TEST(WaveVolume, ExtendedFormatMustFitItsChunk)
{
    struct Case {
        const char* pszRow;
        size_t nChunk;   // the format chunk's size
        uint16_t nExtra; // the extra size that the format states
        bool bHolds;
    };
    const Case aCases[] = {
        {"ADPCM as embedded: 32 extra bytes in a chunk of 50", 50, 32, true},
        {"no extra bytes in a chunk of 18", 18, 0, true},
        {"extra bytes beyond the chunk's end", 50, 33, false},
        {"extra bytes in a chunk that has only the fixed part", 18, 2, false},
        {"the largest extra size", 50, 0xFFFF, false},
        {"no room for the extra size itself", 16, 0, false},
        {"chunk longer than the format needs", 60, 32, true},
    };
    for (const Case& c : aCases) {
        std::vector<uint8_t> format(c.nChunk, 0);
        // A chunk of 16 bytes ends before the extra size, so there is nowhere to write it.
        if (c.nChunk >= 18) {
            format[16] = static_cast<uint8_t>(c.nExtra);
            format[17] = static_cast<uint8_t>(c.nExtra >> 8);
        }
        const std::vector<uint8_t> file = RiffOf({{"fmt ", format}, {"data", {0, 0}}});
        WaveInfo info;
        // Each row must parse, the bad ones included: ParseWave does not judge the extra size, so
        // a caller that needs the extended format has to ask HoldsExtendedFormat.
        ASSERT_TRUE(ParseWave(file.data(), file.size(), info)) << c.pszRow;
        EXPECT_EQ(HoldsExtendedFormat(info), c.bHolds) << c.pszRow;
    }
}

} // namespace
