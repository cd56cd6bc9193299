// The saver's own volume: a sound's PCM samples scaled in memory, so that nothing outside the
// saver (the system's or another program's volume) ever changes. The scale is linear in
// amplitude: 50 per cent is 6 dB below the sound's own level, 0 is silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kFullVolume = 100;

// What a RIFF WAVE file holds: its format's main fields and where its samples lie.
struct WaveInfo {
    uint16_t nFormatTag;      // 1 for PCM
    uint16_t nChannels;
    uint32_t nSampleRate;
    uint16_t nBitsPerSample;
    const uint8_t* pFormat;   // the whole "fmt " chunk's data
    size_t nFormatSize;
    const uint8_t* pSamples;  // the "data" chunk's data
    size_t nSamplesSize;
};

// Finds the format and the samples of a WAVE file; false when they are missing or reach past
// the end of the file.
bool ParseWave(const uint8_t* pFile, size_t nSize, WaveInfo& info);

// Whether the format chunk holds a whole extended format: its 18 fixed bytes and as many extra
// bytes as its last field states, all of which a decoder of a compressed format reads.
bool HoldsExtendedFormat(const WaveInfo& info);

// A PCM WAVE file of the given samples (8-bit unsigned or 16-bit signed), each scaled to nPercent
// (0 to 100) of its amplitude; empty for other sample sizes.
std::vector<uint8_t> ScaledPcmWave(uint16_t nChannels, uint32_t nSampleRate, uint16_t nBitsPerSample,
                                   const uint8_t* pSamples, size_t nSize, int nPercent);
