// The saver's own volume: scaling a sound's PCM samples in memory.
#include "clocks/wave_volume.h"

#include <cstring>

namespace {

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t n)
{
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
}

// A byte at a time: GCC 12 takes a range insert into the empty vector for an overflow.
void PutTag(std::vector<uint8_t>& out, const char* pszTag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(pszTag[i]));
}

} // namespace

bool ParseWave(const uint8_t* pFile, size_t nSize, WaveInfo& info)
{
    if (nSize < 12 || std::memcmp(pFile, "RIFF", 4) != 0 || std::memcmp(pFile + 8, "WAVE", 4) != 0)
        return false;
    info = WaveInfo{};
    size_t nAt = 12;
    while (nSize - nAt >= 8) {
        const uint8_t* pChunk = pFile + nAt;
        const size_t nChunk = Read32(pChunk + 4);
        if (nChunk > nSize - nAt - 8)
            return false;
        if (std::memcmp(pChunk, "fmt ", 4) == 0 && nChunk >= 16) {
            info.nFormatTag = Read16(pChunk + 8);
            info.nChannels = Read16(pChunk + 10);
            info.nSampleRate = Read32(pChunk + 12);
            info.nBitsPerSample = Read16(pChunk + 22);
            info.pFormat = pChunk + 8;
            info.nFormatSize = nChunk;
        } else if (std::memcmp(pChunk, "data", 4) == 0) {
            info.pSamples = pChunk + 8;
            info.nSamplesSize = nChunk;
        }
        // A chunk of odd size is followed by a pad byte; a file may end without the last one.
        nAt += 8 + nChunk;
        if (nChunk & 1 && nAt < nSize)
            ++nAt;
    }
    return info.pFormat && info.pSamples;
}

bool HoldsExtendedFormat(const WaveInfo& info)
{
    constexpr size_t kFixedSize = 18; // the fields up to and with the extra size
    return info.pFormat && info.nFormatSize >= kFixedSize &&
           Read16(info.pFormat + kFixedSize - 2) <= info.nFormatSize - kFixedSize;
}

std::vector<uint8_t> ScaledPcmWave(uint16_t nChannels, uint32_t nSampleRate, uint16_t nBitsPerSample,
                                   const uint8_t* pSamples, size_t nSize, int nPercent)
{
    std::vector<uint8_t> out;
    if (nBitsPerSample != 8 && nBitsPerSample != 16)
        return out;
    const uint16_t nBlockAlign = static_cast<uint16_t>(nChannels * nBitsPerSample / 8);
    nSize -= nSize % (nBitsPerSample / 8);
    const size_t nPad = nSize & 1; // an odd number of 8-bit samples: the data chunk takes a pad byte
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + nSize + nPad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, nChannels);
    Put32(out, nSampleRate);
    Put32(out, nSampleRate * nBlockAlign);
    Put16(out, nBlockAlign);
    Put16(out, nBitsPerSample);
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(nSize));
    if (nBitsPerSample == 8) {
        // Unsigned samples around 128.
        for (size_t i = 0; i < nSize; ++i)
            out.push_back(static_cast<uint8_t>(128 + (pSamples[i] - 128) * nPercent / kFullVolume));
    } else {
        for (size_t i = 0; i < nSize; i += 2) {
            const int nSample = static_cast<int16_t>(Read16(pSamples + i));
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(nSample * nPercent / kFullVolume)));
        }
    }
    if (nPad)
        out.push_back(0);
    return out;
}
