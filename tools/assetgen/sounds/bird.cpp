// The bird clock: its door (a wooden latch click, a hinge creak, the door closing) and its call,
// two small wooden pipes blown by bellows. A pipe note is a soft-speaking, slightly breathy
// flute tone: the pressure of the falling bellows shapes it, breath noise coloured by the pipe's
// resonance rides on it, and it starts with a short chiff before the tone settles.
#include "voices.h"

namespace snd {
namespace {

// A small wooden knock: a few damped modes of a thin board, with a tick of bright noise.
void WoodKnock(Signal& out, double rate, double t0, double level, double pitch, Rng& rng)
{
    const double modes[][3] = {{1.00, 1.00, 0.016}, {2.31, 0.70, 0.010}, {3.93, 0.45, 0.007},
                               {5.72, 0.30, 0.005}, {0.37, 0.40, 0.020}};
    for (const auto& m : modes)
        AddMode(out, rate, t0, pitch * m[0] * (0.97 + 0.06 * rng.Uniform()), level * m[1], m[2],
                0.3 * rng.Bipolar(), 0.0003);
    Biquad hp = Biquad::HighPass(rate, 1500.0, 0.7);
    size_t start = static_cast<size_t>(std::ceil(t0 * rate));
    for (size_t k = 0; k < static_cast<size_t>(0.006 * rate) && start + k < out.size(); ++k) {
        double t = static_cast<double>(k) / rate;
        out[start + k] += level * 0.6 * std::exp(-t / 0.0012) * hp.Process(rng.Gauss());
    }
}

// A hinge creak: stick-slip pulses, whose rate glides from rateFrom to rateTo, ringing the
// door's wooden modes.
void Creak(Signal& out, double rate, double t0, double dur, double rateFrom, double rateTo, double level, Rng& rng)
{
    const double modes[][3] = {{640.0, 1.0, 0.014}, {1390.0, 0.8, 0.010}, {2240.0, 0.6, 0.006}, {3050.0, 0.35, 0.004}};
    std::vector<Resonator> res;
    std::vector<double> gains;
    for (const auto& m : modes) {
        if (m[0] < 0.45 * rate) {
            res.emplace_back(rate, m[0], m[2]);
            gains.push_back(m[1]);
        }
    }
    size_t start = static_cast<size_t>(std::ceil(t0 * rate));
    size_t n = static_cast<size_t>((dur + 0.05) * rate);
    double phase = 0.0;
    for (size_t k = 0; k < n && start + k < out.size(); ++k) {
        double t = static_cast<double>(k) / rate;
        double x = 0.0;
        if (t < dur) {
            double u = t / dur;
            double pulseRate = rateFrom + (rateTo - rateFrom) * u + 12.0 * std::sin(2.0 * kPi * 3.0 * t);
            double env = std::sin(kPi * u);
            env = env * env * (0.75 + 0.25 * rng.Uniform());
            phase += pulseRate / rate * (1.0 + 0.08 * rng.Bipolar());
            if (phase >= 1.0) {
                phase -= 1.0;
                x = env * (0.8 + 0.4 * rng.Uniform());
            }
            x += env * 0.02 * rng.Gauss(); // rubbing between the slips
        }
        double y = 0.0;
        for (size_t r = 0; r < res.size(); ++r)
            y += gains[r] * res[r].Process(x);
        out[start + k] += level * y;
    }
}

// One pipe note of the call, starting at t0 and lasting dur seconds, at peak loudness level.
void PipeNote(Signal& out, double rate, double t0, double dur, double freq, double level, Rng& rng)
{
    size_t start = static_cast<size_t>(std::ceil(t0 * rate));
    size_t n = static_cast<size_t>(dur * rate);
    Biquad breathBody = Biquad::BandPass(rate, freq, 7.0);
    Biquad breathOctave = Biquad::BandPass(rate, 2.0 * freq, 5.0);
    Biquad hiss = Biquad::BandPass(rate, std::min(2600.0, 0.35 * rate), 0.8);
    Biquad wobble = Biquad::LowPass(rate, 6.0, 0.7);
    Biquad breathFloor = Biquad::HighPass(rate, 0.7 * freq, 0.7); // a small pipe radiates little below its note
    // Narrow band-passes pass little of white noise; these restore roughly unit level.
    double bodyNorm = 1.0 / std::sqrt(kPi * freq / (7.0 * rate));
    double octaveNorm = 1.0 / std::sqrt(kPi * 2.0 * freq / (5.0 * rate));
    const double harmonics[] = {1.0, 0.14, 0.20, 0.05, 0.06, 0.02, 0.015};
    double phi = 0.0;
    double release = 0.035;
    for (size_t k = 0; k < n && start + k < out.size(); ++k) {
        double t = static_cast<double>(k) / rate;
        // Bellows pressure: it builds softly, sinks slowly as the bellows empties, and stops
        // when the bellows lands.
        double pressure = (1.0 - std::exp(-t / 0.022)) * (1.0 - 0.35 * t / dur);
        if (t > dur - release)
            pressure *= 0.5 + 0.5 * std::cos(kPi * (t - (dur - release)) / release);
        // The tone takes a moment to speak; its pitch settles from slightly flat and sags a
        // little with the pressure, around the pipe's tuned pitch.
        double speak = 1.0 - std::exp(-t / 0.030);
        double drift = 0.0025 * wobble.Process(rng.Gauss()) * 8.0;
        double f = freq * (1.0 - 0.03 * std::exp(-t / 0.018)) * (1.006 - 0.012 * t / dur + drift);
        phi += 2.0 * kPi * f / rate;
        double tone = 0.0;
        for (int h = 0; h < 7; ++h) {
            if ((h + 1) * f < 0.45 * rate)
                tone += harmonics[h] * speak * (h == 0 ? 1.0 : pressure) * std::sin((h + 1) * phi);
        }
        double noise = rng.Gauss();
        double chiff = 1.0 + 2.5 * std::exp(-t / 0.025);
        double breath = breathFloor.Process(0.16 * bodyNorm * breathBody.Process(noise) +
                                            0.05 * octaveNorm * breathOctave.Process(noise) + 0.05 * hiss.Process(noise));
        out[start + k] += level * pressure * (0.85 * tone + chiff * breath);
    }
    // The bellows lid lands with a soft wooden tap.
    WoodKnock(out, rate, t0 + dur - 0.01, level * 0.05, 380.0, rng);
}

struct Note {
    double start;
    double dur;
    double freq;
    double level;
};

void Call(Signal& out, double rate, const std::vector<Note>& notes, Rng& rng)
{
    for (const Note& n : notes) {
        // The wire that lifts the bellows lets go with a faint click just before the note.
        WoodKnock(out, rate, n.start - 0.012, n.level * 0.04, 900.0, rng);
        PipeNote(out, rate, n.start, n.dur, n.freq, n.level, rng);
    }
}

// "Cu-ckoo": the high pipe, then the low one, longer.
const std::vector<Note> kCall = {{0.035, 0.25, kCuckooHigh, 1.0}, {0.345, 0.40, kCuckooLow, 1.0}};

void DoorClosing(Signal& out, double rate, double t0, Rng& rng)
{
    Creak(out, rate, t0, 0.10, 150.0, 95.0, 0.10, rng);
    WoodKnock(out, rate, t0 + 0.11, 0.55, 560.0, rng); // the door shuts
    WoodKnock(out, rate, t0 + 0.135, 0.22, 1250.0, rng); // and its latch drops in
}

// The clock's room, heard a little behind each sound.
void Room(Signal& s, double rate) { AddRoom(s, rate, 0.5, 0.25); }

} // namespace

Signal DoorOpening(double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0xD002);
    WoodKnock(out, rate, 0.02, 0.40, 1180.0, rng); // the latch lifts
    Creak(out, rate, 0.05, 0.26, 85.0, 135.0, 0.10, rng);
    WoodKnock(out, rate, 0.33, 0.28, 470.0, rng); // the door meets its stop
    Room(out, rate);
    FadeEnds(out, rate, 0.0, 0.02);
    return out;
}

Signal CuckooCall(double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0xC203);
    Call(out, rate, kCall, rng);
    Room(out, rate);
    FadeEnds(out, rate, 0.0, 0.02);
    return out;
}

Signal LastCallAndDoorClosing(double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0xC204);
    Call(out, rate, kCall, rng);
    DoorClosing(out, rate, 0.80, rng);
    Room(out, rate);
    FadeEnds(out, rate, 0.0, 0.02);
    return out;
}

Signal FeastDayCall(double seconds, double rate)
{
    // A festive call: the usual "cu-ckoo", then a quicker, echoing "cu-ckoo, cu-ckoo" that ends
    // on a long low note.
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0xF128);
    const std::vector<Note> notes = {
        {0.035, 0.25, kCuckooHigh, 1.0}, {0.345, 0.40, kCuckooLow, 1.0},
        {0.900, 0.13, kCuckooHigh, 0.8}, {1.070, 0.14, kCuckooLow, 0.8},
        {1.250, 0.13, kCuckooHigh, 0.85}, {1.420, 0.48, kCuckooLow, 0.95},
    };
    Call(out, rate, notes, rng);
    Room(out, rate);
    FadeEnds(out, rate, 0.0, 0.02);
    return out;
}

} // namespace snd
