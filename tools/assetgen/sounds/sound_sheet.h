// A picture of every sound: its waveform and its spectrogram, so that the notes, partials and
// decays can be seen.
#pragma once
#include "dsp.h"

#include <string>
#include <vector>

namespace snd {

struct SheetMark {
    double freq;
    std::string label;
};

struct SheetEntry {
    int id;
    std::string name;
    std::string format;
    double rate;
    Signal samples; // as stored (decoded for compressed files), full scale = 1
    std::vector<SheetMark> marks = {}; // pitches named beside the spectrogram
};

bool DrawSoundSheet(const std::string& path, const std::vector<SheetEntry>& entries);

// Magnitude spectrum (linear amplitude, a full-scale sine gives about 1) of a Hann-windowed
// frame of n samples (a power of two) centred at sample index centre.
std::vector<double> FrameSpectrum(const Signal& s, long centre, size_t n);

} // namespace snd
