// WAVE file writers: 16-bit and 8-bit PCM, and 4-bit Microsoft ADPCM. Each file holds only
// its fmt chunk, a fact chunk for ADPCM, and its data chunk, so the bytes depend on the
// samples alone.
#pragma once
#include "dsp.h"

#include <string>
#include <vector>

namespace snd {

// Samples are in [-1, 1]; anything outside is clamped.
bool WritePcm16(const std::string& path, const Signal& mono, int rate);
// Unsigned 8-bit PCM with quiet, seeded dither that fades out with the sound, so that
// silence stays exactly at the mid value.
bool WritePcmU8(const std::string& path, const Signal& mono, int rate, uint64_t seed);
// Stereo Microsoft ADPCM (format tag 2) in blocks of blockAlign bytes; the last block is
// padded with silence and the fact chunk gives the true number of samples.
bool WriteMsAdpcmStereo(const std::string& path, const Signal& left, const Signal& right, int rate,
                        int blockAlign = 1024);

// The 16-bit samples that a Microsoft ADPCM decoder rebuilds from one channel's encoding;
// exposed so that the encoder's output can be checked and drawn.
std::vector<int16_t> MsAdpcmRoundTrip(const std::vector<int16_t>& pcm, int channels, int blockAlign);

std::vector<int16_t> ToPcm16(const Signal& s);

} // namespace snd
