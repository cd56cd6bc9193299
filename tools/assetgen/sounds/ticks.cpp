// Escapement ticks. Each tick is two quick impacts (the escape wheel tooth dropping onto the
// pallet, then locking) exciting the damped modes of small steel parts, coloured by the
// clock's case: a wooden box for the wall clocks, thin tinny sheet metal for the alarm clock.
#include "voices.h"

namespace snd {
namespace {

struct Mode {
    double freq;
    double amp;
    double tau;
};

struct Impact {
    double offset; // seconds after the tick's start
    double level;
};

// One tick at t0: every impact rings every mode; a short bright noise burst is the contact.
// tilt leans the balance of the modes towards the highs (above 0) or the lows (below 0).
void Tick(Signal& out, double rate, double t0, const std::vector<Mode>& modes, const std::vector<Impact>& impacts,
          double pitchScale, double tauScale, double noiseLevel, Rng& rng, double tilt = 0.0)
{
    for (const Impact& im : impacts) {
        double t = t0 + im.offset;
        for (const Mode& m : modes) {
            double amp = m.amp * im.level * (0.85 + 0.3 * rng.Uniform()) * std::pow(m.freq / 2000.0, tilt);
            AddMode(out, rate, t, m.freq * pitchScale, amp, m.tau * tauScale, 2.0 * kPi * rng.Uniform(), 0.00012);
        }
        Biquad hp = Biquad::HighPass(rate, 2500.0, 0.7);
        size_t start = static_cast<size_t>(std::ceil(t * rate));
        for (size_t k = 0; k < static_cast<size_t>(0.004 * rate) && start + k < out.size(); ++k) {
            double u = static_cast<double>(k) / rate;
            out[start + k] += noiseLevel * im.level * std::exp(-u / 0.00035) * hp.Process(rng.Gauss());
        }
    }
}

// Steel of a wall clock's anchor escapement, and its wooden case.
const std::vector<Mode> kWallClockModes = {
    {3150.0, 0.55, 0.0100}, {4870.0, 0.45, 0.0070}, {6420.0, 0.35, 0.0050}, {8260.0, 0.25, 0.0035},
    {9900.0, 0.15, 0.0025}, {420.0, 0.22, 0.0120},  {1080.0, 0.20, 0.0080}, {1730.0, 0.12, 0.0060},
};

// The tick starts a few samples into the file: the first compressed block's header then
// carries a step size fitted to the attack itself.
constexpr double kWallTickStart = 0.0002;

Stereo WallClockTick(double seconds, double rate, double pitchScale, double tauScale,
                     const std::vector<Impact>& impacts, uint64_t seed)
{
    Stereo s{Signal(Samples(seconds, rate), 0.0), Signal(Samples(seconds, rate), 0.0)};
    // The two channels hear the same tick from a slightly different place: a little duller
    // and a fraction of a millisecond later on the right.
    Rng left(seed), right(seed);
    Tick(s.left, rate, kWallTickStart, kWallClockModes, impacts, pitchScale, tauScale, 0.9, left);
    Tick(s.right, rate, kWallTickStart + 0.00018, kWallClockModes, impacts, pitchScale, tauScale, 0.8, right, -0.12);
    FadeEnds(s.left, rate, 0.0, 0.01);
    FadeEnds(s.right, rate, 0.0, 0.01);
    return s;
}

// A cheap alarm clock's pin-lever escapement: brighter, with the tinny ring of its case and bells.
const std::vector<Mode> kAlarmClockModes = {
    {2750.0, 0.40, 0.0120}, {4450.0, 0.45, 0.0080}, {6100.0, 0.35, 0.0060}, {7900.0, 0.30, 0.0040},
    {10300.0, 0.20, 0.0030}, {13200.0, 0.12, 0.0020}, {1870.0, 0.16, 0.0320}, {2630.0, 0.13, 0.0260},
    {3400.0, 0.08, 0.0200}, {780.0, 0.12, 0.0100},
};

} // namespace

Stereo WallClockTic(double seconds, double rate)
{
    return WallClockTick(seconds, rate, 1.0, 1.0, {{0.0, 0.45}, {0.0045, 1.0}, {0.016, 0.10}}, 0x7141);
}

Stereo WallClockTac(double seconds, double rate)
{
    // The other pallet: a little lower and longer.
    return WallClockTick(seconds, rate, 0.82, 1.4, {{0.0, 0.50}, {0.0060, 1.0}, {0.021, 0.14}}, 0x7135);
}

Signal AlarmClockTicking(double seconds, double rate)
{
    Signal out(Samples(seconds, rate), 0.0);
    Rng rng(0x7142);
    // The two halves of the balance's swing sound a little different.
    Tick(out, rate, 0.004, kAlarmClockModes, {{0.0, 0.6}, {0.0025, 1.0}}, 1.0, 1.0, 1.0, rng);
    Tick(out, rate, 0.254, kAlarmClockModes, {{0.0, 0.55}, {0.0028, 0.92}}, 0.95, 1.05, 0.9, rng);
    FadeEnds(out, rate, 0.0, 0.02);
    return out;
}

} // namespace snd
