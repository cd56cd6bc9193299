// Scaling a sound's samples for the saver's own volume, and reading WAVE files.
#include "clocks/wave_volume.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<int16_t> Samples16(const std::vector<uint8_t>& wave)
{
    WaveInfo info;
    EXPECT_TRUE(ParseWave(wave.data(), wave.size(), info));
    std::vector<int16_t> samples(info.nSamplesSize / 2);
    std::memcpy(samples.data(), info.pSamples, samples.size() * 2);
    return samples;
}

TEST(WaveVolume, SixteenBitSamplesScaleLinearly)
{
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
        const std::vector<uint8_t> wave = ScaledPcmWave(1, 8012, 16, reinterpret_cast<const uint8_t*>(source.data()),
                                                        source.size() * 2, c.nPercent);
        EXPECT_EQ(Samples16(wave), c.expected) << c.nPercent << " per cent";
    }
}

TEST(WaveVolume, EightBitSamplesScaleAroundTheirMiddle)
{
    const uint8_t abSource[] = {255, 0, 128, 130};
    const std::vector<uint8_t> half = ScaledPcmWave(1, 11025, 8, abSource, sizeof abSource, 50);
    WaveInfo info;
    ASSERT_TRUE(ParseWave(half.data(), half.size(), info));
    EXPECT_EQ(std::vector<uint8_t>(info.pSamples, info.pSamples + info.nSamplesSize),
              (std::vector<uint8_t>{191, 64, 128, 129}));
    const std::vector<uint8_t> silent = ScaledPcmWave(1, 11025, 8, abSource, sizeof abSource, 0);
    ASSERT_TRUE(ParseWave(silent.data(), silent.size(), info));
    EXPECT_EQ(std::vector<uint8_t>(info.pSamples, info.pSamples + info.nSamplesSize),
              (std::vector<uint8_t>(4, 128)));
}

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
    EXPECT_TRUE(ScaledPcmWave(1, 8000, 4, abSource, sizeof abSource, 50).empty()) << "only 8 and 16 bits";
}

TEST(WaveVolume, ParseSkipsOtherChunksAndRefusesTruncatedFiles)
{
    // An odd-sized chunk before the format is padded to an even size.
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0,
                                 'a', 'b', 'c', 0};
    const uint8_t abSamples[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> pcm = ScaledPcmWave(1, 8012, 16, abSamples, sizeof abSamples, 100);
    file.insert(file.end(), pcm.begin() + 12, pcm.end());
    WaveInfo info;
    ASSERT_TRUE(ParseWave(file.data(), file.size(), info));
    EXPECT_EQ(info.nSampleRate, 8012u);
    ASSERT_EQ(info.nSamplesSize, 4u);
    EXPECT_EQ(std::memcmp(info.pSamples, abSamples, 4), 0);

    for (size_t nCut : {size_t{1}, size_t{5}, pcm.size() - 20})
        EXPECT_FALSE(ParseWave(pcm.data(), pcm.size() - nCut, info)) << "cut by " << nCut;
    EXPECT_FALSE(ParseWave(pcm.data(), 11, info));
}

} // namespace
