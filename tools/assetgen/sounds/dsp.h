// Small signal-processing helpers shared by the sound synthesizers: a seeded noise source,
// second-order filters, decaying modes and level measurement. Everything is deterministic.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace snd {

constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

// xorshift64* generator: the same seed always gives the same noise.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
    {
        if (m_state == 0)
            m_state = 1;
    }
    uint64_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    // Approximately Gaussian, unit variance (sum of four uniforms).
    double Gauss()
    {
        double s = Uniform() + Uniform() + Uniform() + Uniform();
        return (s - 2.0) * 1.7320508075688772;
    }

private:
    uint64_t m_state;
};

// Direct-form-I biquad with the usual audio-filter designs.
class Biquad {
public:
    static Biquad BandPass(double rate, double freq, double q)
    {
        double w = 2.0 * kPi * freq / rate;
        double alpha = std::sin(w) / (2.0 * q);
        return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
    }
    static Biquad LowPass(double rate, double freq, double q)
    {
        double w = 2.0 * kPi * freq / rate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }
    static Biquad HighPass(double rate, double freq, double q)
    {
        double w = 2.0 * kPi * freq / rate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }
    double Process(double x)
    {
        double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0)
    {
    }
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// A two-pole resonator that rings at freq and loses 1/e of its amplitude every tau seconds;
// driven by any excitation, it behaves like one vibrating mode of a solid body. A unit
// impulse makes it ring with an amplitude of about 1.
class Resonator {
public:
    Resonator(double rate, double freq, double tau)
    {
        double r = std::exp(-1.0 / (tau * rate));
        double w = 2.0 * kPi * freq / rate;
        m_a1 = -2.0 * r * std::cos(w);
        m_a2 = r * r;
        m_gain = std::sin(w);
    }
    double Process(double x)
    {
        double y = m_gain * x - m_a1 * m_y1 - m_a2 * m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_a1, m_a2, m_gain;
    double m_y1 = 0, m_y2 = 0;
};

// Adds a decaying sinusoid (one mode of a struck body) starting at t0 seconds.
// The mode opens over attack seconds with a raised cosine so that it starts without a step.
inline void AddMode(Signal& out, double rate, double t0, double freq, double amp, double tau,
                    double phase = 0.0, double attack = 0.0005)
{
    if (freq <= 0.0 || freq >= 0.47 * rate)
        return;
    size_t start = static_cast<size_t>(std::ceil(t0 * rate));
    double w = 2.0 * kPi * freq / rate;
    double decay = std::exp(-1.0 / (tau * rate));
    size_t attackN = static_cast<size_t>(attack * rate) + 1;
    double env = amp;
    for (size_t i = start; i < out.size(); ++i) {
        size_t k = i - start;
        double t = static_cast<double>(i) / rate - t0;
        double a = env;
        if (k < attackN)
            a *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(k) / static_cast<double>(attackN));
        out[i] += a * std::sin(w * t * rate + phase);
        env *= decay;
        if (env < amp * 1e-6)
            break;
    }
}

// A small room around the sound: four damped feedback combs in parallel, then two allpass
// diffusers. t60 is the time for the reverberation to fall by 60 dB; wet its level.
inline void AddRoom(Signal& s, double rate, double t60, double wet)
{
    const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
    const double allpassMs[2] = {5.0, 1.7};
    Signal sum(s.size(), 0.0);
    for (double ms : combMs) {
        size_t d = static_cast<size_t>(ms * rate / 1000.0);
        double g = std::pow(10.0, -3.0 * (ms / 1000.0) / t60);
        std::vector<double> line(d, 0.0);
        double damp = 0.0;
        size_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double y = line[at];
            damp = 0.65 * y + 0.35 * damp; // the walls absorb the highs first
            line[at] = s[i] + g * damp;
            at = (at + 1) % d;
            sum[i] += 0.25 * y;
        }
    }
    for (double ms : allpassMs) {
        size_t d = static_cast<size_t>(ms * rate / 1000.0);
        std::vector<double> line(d, 0.0);
        size_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double delayed = line[at];
            double v = sum[i] + 0.6 * delayed;
            line[at] = v;
            sum[i] = delayed - 0.6 * v;
            at = (at + 1) % d;
        }
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += wet * sum[i];
}

// Raised-cosine fades at both ends, so that the sound starts and ends at exact silence.
inline void FadeEnds(Signal& s, double rate, double fadeIn, double fadeOut)
{
    size_t nIn = static_cast<size_t>(fadeIn * rate);
    size_t nOut = static_cast<size_t>(fadeOut * rate);
    for (size_t i = 0; i < nIn && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nIn));
    for (size_t i = 0; i < nOut && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nOut));
}

inline double Peak(const Signal& s)
{
    double p = 0.0;
    for (double v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

inline double Rms(const Signal& s)
{
    if (s.empty())
        return 0.0;
    double sum = 0.0;
    for (double v : s)
        sum += v * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

inline void Scale(Signal& s, double gain)
{
    for (double& v : s)
        v *= gain;
}

inline double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }
inline double FromDb(double db) { return std::pow(10.0, db / 20.0); }

inline size_t Samples(double seconds, double rate)
{
    return static_cast<size_t>(std::lround(seconds * rate));
}

} // namespace snd
