// Fuzzes the sounds' volume: any bytes as a WAVE file, parsed, and the samples that it finds
// scaled into a new PCM file at full level and at a level taken from the input, which must parse
// again to the same format and samples.
//
// Input: the WAVE file itself, so that real sounds serve as seeds.
#include "clocks/wave_volume.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "wave_fuzzer: %s\n", pszWhat);
        std::abort();
    }
}

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool Within(const uint8_t* p, size_t nSize, const uint8_t* pFile, size_t nFileSize)
{
    return p >= pFile && p <= pFile + nFileSize && nSize <= static_cast<size_t>(pFile + nFileSize - p);
}

// The scaled copy is a whole, padded RIFF file that reads back as the samples it was given.
void CheckScaled(const WaveInfo& source, int nPercent)
{
    const std::vector<uint8_t> wave = ScaledPcmWave(source.nChannels, source.nSampleRate, source.nBitsPerSample,
                                                    source.pSamples, source.nSamplesSize, nPercent);
    if (source.nBitsPerSample != 8 && source.nBitsPerSample != 16) {
        Check(wave.empty(), "a copy of samples that are neither 8 nor 16 bits");
        return;
    }
    Check(wave.size() % 2 == 0, "the copy is not padded to an even size");
    Check(wave.size() >= 12 && Read32(wave.data() + 4) == wave.size() - 8, "the RIFF size is not the copy's");
    WaveInfo copy;
    Check(ParseWave(wave.data(), wave.size(), copy), "the copy does not parse");
    Check(copy.nFormatTag == 1 && copy.nChannels == source.nChannels && copy.nSampleRate == source.nSampleRate &&
              copy.nBitsPerSample == source.nBitsPerSample,
          "the copy's format is not the source's");
    const size_t nWhole = source.nSamplesSize - source.nSamplesSize % (source.nBitsPerSample / 8);
    Check(copy.nSamplesSize == nWhole, "the copy does not hold every whole sample");
    if (nPercent == kFullVolume)
        Check(std::memcmp(copy.pSamples, source.pSamples, nWhole) == 0, "full level changed the samples");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    WaveInfo info;
    if (!ParseWave(pData, nSize, info))
        return 0;
    Check(info.pFormat && Within(info.pFormat, info.nFormatSize, pData, nSize), "the format lies outside the file");
    Check(info.pSamples && Within(info.pSamples, info.nSamplesSize, pData, nSize),
          "the samples lie outside the file");
    (void)HoldsExtendedFormat(info); // reads only inside the format chunk, which the sanitizer watches
    CheckScaled(info, kFullVolume);
    CheckScaled(info, static_cast<int>(nSize % (kFullVolume + 1)));
    return 0;
}
