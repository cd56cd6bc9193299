// Church-bell synthesis for the Westminster clock. A bell is a sum of inharmonic partials
// (hum, prime, tierce, quint, nominal and a few upper ones), each a slowly beating doublet
// with its own decay, plus the clapper's strike: a burst of noise and a few short, high modes.
#include "voices.h"

namespace snd {
namespace {

// Bell pitches (strike notes), equal temperament with A4 = 440 Hz.
constexpr double kGSharp4 = 415.305;
constexpr double kFSharp4 = 369.994;
constexpr double kE4 = 329.628;
constexpr double kB3 = 246.942;
constexpr double kE3 = 164.814;

// Quarter bells 1 to 4, bell 1 the highest.
const double kQuarterBells[4] = {kGSharp4, kFSharp4, kE4, kB3};

// The Westminster Quarters: five changes of four strokes, by bell number.
const int kChanges[5][4] = {
    {1, 2, 3, 4},
    {3, 1, 2, 4},
    {3, 2, 1, 3},
    {1, 3, 2, 4},
    {4, 2, 1, 3},
};

struct Partial {
    double ratio;  // frequency over the strike note
    double amp;    // initial amplitude
    double tau;    // seconds to lose 1/e, for a bell whose strike note is 330 Hz
    double beatHz; // spacing of the doublet, heard as a slow beat
    double bloom;  // share of the amplitude that dies within the first moments after the blow
};

// Hum, prime, tierce, quint, nominal, then the upper partials. The higher a partial, the
// sooner it dies; the hum lingers longest. A struck bell decays in two stages: a bright
// burst right after the blow, then the long tail.
const Partial kPartials[] = {
    {0.500, 0.36, 3.6, 0.55, 0.20},  // hum
    {1.000, 0.55, 1.9, 0.85, 0.35},  // prime (strike note)
    {1.195, 0.45, 1.4, 1.30, 0.45},  // tierce, a minor third above the prime
    {1.504, 0.24, 0.95, 1.75, 0.50}, // quint
    {2.000, 0.85, 1.15, 1.10, 0.55}, // nominal
    {2.512, 0.34, 0.55, 2.20, 0.60},
    {2.667, 0.20, 0.45, 2.70, 0.60},
    {3.011, 0.26, 0.35, 3.10, 0.65},
    {4.070, 0.15, 0.22, 3.60, 0.65},
    {5.180, 0.08, 0.13, 4.10, 0.70},
};

// Adds one stroke of a bell whose strike note is freq, struck at t0 with strength level.
void StrikeBell(Signal& out, double rate, double t0, double freq, double level, double sustain, Rng& rng)
{
    // Bigger bells ring longer.
    double tauScale = sustain * std::pow(330.0 / freq, 0.6);
    for (const Partial& p : kPartials) {
        double f = freq * p.ratio;
        double tau = p.tau * tauScale;
        double split = 0.14 + 0.10 * rng.Uniform();
        double phaseA = 2.0 * kPi * rng.Uniform();
        double phaseB = 2.0 * kPi * rng.Uniform();
        double a = level * p.amp;
        AddMode(out, rate, t0, f, a * (1.0 - split) * (1.0 - p.bloom), tau, phaseA, 0.0015);
        AddMode(out, rate, t0, f, a * (1.0 - split) * p.bloom, tau * 0.12, phaseA, 0.0015);
        AddMode(out, rate, t0, f + p.beatHz, a * split, tau * 0.92, phaseB, 0.0015);
    }
    // The clapper: high, quickly damped modes of the rim...
    const double clang[][3] = {{5.93, 0.15, 0.070}, {7.31, 0.12, 0.050}, {8.62, 0.09, 0.035}, {10.4, 0.07, 0.025}};
    for (const auto& c : clang)
        AddMode(out, rate, t0, freq * c[0], level * c[1], c[2], 2.0 * kPi * rng.Uniform(), 0.0008);
    // ...and the metallic knock of the hit itself, a few milliseconds of bright noise.
    Biquad hp = Biquad::HighPass(rate, 1400.0, 0.7);
    size_t start = static_cast<size_t>(std::ceil(t0 * rate));
    size_t n = static_cast<size_t>(0.03 * rate);
    for (size_t k = 0; k < n && start + k < out.size(); ++k) {
        double t = static_cast<double>(k) / rate;
        double env = (1.0 - std::exp(-t / 0.0004)) * std::exp(-t / 0.0045);
        out[start + k] += level * 0.22 * env * hp.Process(rng.Gauss());
    }
}

constexpr double kStrokeInterval = 0.697; // between strokes within a change
constexpr double kChangeInterval = 2.0 * kStrokeInterval; // from a change's last stroke to the next change
constexpr double kFirstStroke = 0.03;
// The clock hangs in a living room.
constexpr double kRoomT60 = 0.8;
constexpr double kRoomLevel = 0.35;

} // namespace

std::vector<double> WestminsterStrokeTimes(int changes)
{
    std::vector<double> times;
    double t = kFirstStroke;
    for (int c = 0; c < changes; ++c) {
        for (int s = 0; s < 4; ++s) {
            times.push_back(t);
            t += (s < 3) ? kStrokeInterval : kChangeInterval;
        }
    }
    return times;
}

Signal WestminsterMelody(const std::vector<int>& changes, double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0xBE11 + changes.size() * 131 + static_cast<uint64_t>(changes.front()));
    std::vector<double> times = WestminsterStrokeTimes(static_cast<int>(changes.size()));
    for (size_t c = 0; c < changes.size(); ++c) {
        for (int s = 0; s < 4; ++s) {
            int bell = kChanges[changes[c] - 1][s];
            double level = 0.96 + 0.08 * rng.Uniform(); // no two hammer blows are quite alike
            StrikeBell(out, rate, times[c * 4 + s], kQuarterBells[bell - 1], level, 1.0, rng);
        }
    }
    AddRoom(out, rate, kRoomT60, kRoomLevel);
    FadeEnds(out, rate, 0.0, 0.30);
    return out;
}

Signal HourStrike(double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0x40E3);
    StrikeBell(out, rate, kFirstStroke, kE3, 1.0, 0.85, rng);
    AddRoom(out, rate, kRoomT60, kRoomLevel);
    FadeEnds(out, rate, 0.0, 0.30);
    return out;
}

} // namespace snd
