// WAVE writers. The RIFF layout is written by hand: "RIFF" size "WAVE", then fmt, an optional
// fact chunk, and data, all little-endian.
#include "wave_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace snd {
namespace {

// Serializes signals as WAVE files in 16-bit PCM, dithered 8-bit PCM or Microsoft ADPCM. The
// writers convert floating-point samples to integers, collect bytes in a ByteWriter, have Riff
// wrap them in chunks and let WriteFile store the result. For ADPCM, EncodeMsAdpcm cuts the
// interleaved samples into fixed-size blocks and searches each channel's block for the codes that
// decode closest to the input, running the decoder's own AdpcmState during the search.
// MsAdpcmRoundTrip pairs the same encoder with DecodeMsAdpcm to show what a player would hear.
class ByteWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    // Low byte first: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
    void U16(uint32_t v)
    {
        U8(static_cast<uint8_t>(v & 0xFF));
        U8(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    // Keeps the two's complement bit pattern, so -2 is written as FE FF.
    void I16(int v) { U16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v)))); }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Copies exactly four characters without a terminator, so t must have at least four.
    void Tag(const char* t)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(t[i]));
    }
    void Bytes(const std::vector<uint8_t>& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes the buffer and can fail by itself, so it counts towards the result and runs
    // even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

// Assembles RIFF/WAVE from the fmt body, an optional fact sample count and the data bytes.
std::vector<uint8_t> Riff(const std::vector<uint8_t>& fmt, bool withFact, uint32_t factSamples,
                          const std::vector<uint8_t>& data)
{
    ByteWriter w;
    // The RIFF size leaves out its own tag and size field, 8 bytes. A 16-byte fmt and 100 data
    // bytes without fact give 4 + 8 + 16 + 8 + 100 = 136 in a file of 144 bytes.
    uint32_t size = 4 + 8 + static_cast<uint32_t>(fmt.size()) + (withFact ? 12 : 0) + 8 +
                    static_cast<uint32_t>(data.size()) + static_cast<uint32_t>(data.size() & 1);
    w.Tag("RIFF");
    w.U32(size);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(static_cast<uint32_t>(fmt.size()));
    w.Bytes(fmt);
    if (withFact) {
        w.Tag("fact");
        w.U32(4);
        w.U32(factSamples);
    }
    w.Tag("data");
    w.U32(static_cast<uint32_t>(data.size()));
    w.Bytes(data);
    // Chunks start at even offsets, so odd data gets a pad byte. The pad counts in the RIFF size
    // but not in the data chunk's own size.
    if (data.size() & 1)
        w.U8(0);
    return w.Data();
}

// Builds the 16-byte fmt body; the leading 1 is the PCM format tag. For 16-bit mono at 8012 Hz the
// frame is 2 bytes and the byte rate 16024.
std::vector<uint8_t> PcmFormat(int channels, int rate, int bits)
{
    ByteWriter f;
    int blockAlign = channels * bits / 8;
    f.U16(1);
    f.U16(static_cast<uint32_t>(channels));
    f.U32(static_cast<uint32_t>(rate));
    f.U32(static_cast<uint32_t>(rate * blockAlign));
    f.U16(static_cast<uint32_t>(blockAlign));
    f.U16(static_cast<uint32_t>(bits));
    return f.Data();
}

// ---- Microsoft ADPCM ----

const int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
// Predictor weights for the last and the second last sample, in units of 1/256. Pair 1 gives 2 *
// sample1 - sample2, a straight line continued. WriteMsAdpcmStereo also stores these pairs in the
// header, so encoder and file agree.
const int kCoef1[7] = {256, 512, 0, 192, 240, 460, 392};
const int kCoef2[7] = {0, -256, 0, 64, 0, -208, -232};

// A block spends 7 header bytes per channel, which already carry 2 samples, and the remaining
// bytes hold two codes each. Stereo with 1024 bytes gives 1010 * 2 / 2 + 2 = 1012 samples per
// channel.
int SamplesPerBlock(int channels, int blockAlign) { return (blockAlign - 7 * channels) * 2 / channels + 2; }

int Clamp16(int v) { return std::min(32767, std::max(-32768, v)); }

// One channel's decoder state. Decoders differ in how they scale the prediction: an
// arithmetic shift or a division that truncates toward zero; both are modelled.
struct AdpcmState {
    int predictor;
    // Step size by which a code is multiplied; Decode never leaves it below 16.
    int delta;
    int sample1;
    int sample2;

    int Predict(bool truncate) const
    {
        // The two conventions differ only for negative sums that are not multiples of 256: -300
        // gives -1 by division but -2 by the shift.
        int v = sample1 * kCoef1[predictor] + sample2 * kCoef2[predictor];
        return truncate ? v / 256 : (v >> 8);
    }
    // Takes the raw code 0 to 15, where 8 to 15 stand for -8 to -1, and advances the state by one
    // sample. The old step scales this sample and only then adapts: with delta 100, code 15
    // subtracts 100 and shrinks the step to 230 * 100 / 256 = 89, while code 8 subtracts 800 and
    // raises it to 300.
    int Decode(int nibble, bool truncate)
    {
        int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        int s = Clamp16(Predict(truncate) + signedNibble * delta);
        sample2 = sample1;
        sample1 = s;
        delta = (kAdaptation[nibble] * delta) >> 8;
        if (delta < 16)
            delta = 16;
        return s;
    }
};

struct ChannelBlock {
    int predictor = 0;
    int delta = 16;
    int sample1 = 0; // second sample of the block
    int sample2 = 0; // first sample of the block
    std::vector<int> nibbles;
};

// Decodes a block's codes under one convention and returns the squared error against x.
double BlockError(const std::vector<int>& x, const ChannelBlock& blk, bool truncate)
{
    AdpcmState st{blk.predictor, blk.delta, blk.sample1, blk.sample2};
    double err = 0.0;
    // The first two samples are stored exactly in the block header, so codes and errors begin at
    // index 2.
    for (size_t i = 2; i < x.size(); ++i) {
        double d = st.Decode(blk.nibbles[i - 2], truncate) - x[i];
        err += d * d;
    }
    return err;
}

// Encodes x (samplesPerBlock values) with a given predictor and starting delta. A beam search
// keeps the kBeam best code sequences so far rather than only the nearest code at each step,
// which lets the step size grow ahead of a sharp attack. Returns the larger of the squared
// errors under the two decoder conventions.
double EncodeTrial(const std::vector<int>& x, int predictor, int delta0, ChannelBlock& out)
{
    constexpr size_t kBeam = 8;
    struct Path {
        AdpcmState state;
        double err;
        // Index of the predecessor in the previous step's beam, used to trace the winning sequence
        // back.
        int parent;
        int nibble;
    };
    out.predictor = predictor;
    out.delta = delta0;
    out.sample2 = x[0];
    out.sample1 = x[1];
    out.nibbles.assign(x.size() - 2, 0);
    // The search starts from one path whose state is what a decoder has after reading the block
    // header.
    std::vector<Path> beam = {{AdpcmState{predictor, delta0, x[1], x[0]}, 0.0, -1, 0}};
    std::vector<std::vector<Path>> history;
    history.reserve(x.size());
    std::vector<Path> next;
    for (size_t i = 2; i < x.size(); ++i) {
        next.clear();
        for (size_t b = 0; b < beam.size(); ++b) {
            const Path& p = beam[b];
            int predicted = p.state.Predict(false);
            // The code nearest to the remaining error, limited to the 4-bit range. It and its
            // neighbours are tried, so 8 paths produce at most 24 candidates.
            int n = static_cast<int>(std::lround(static_cast<double>(x[i] - predicted) / p.state.delta));
            n = std::min(7, std::max(-8, n));
            for (int c = std::max(-8, n - 1); c <= std::min(7, n + 1); ++c) {
                Path q{p.state, p.err, static_cast<int>(b), c & 0xF};
                double d = q.state.Decode(q.nibble, false) - x[i];
                q.err += d * d;
                next.push_back(q);
            }
        }
        // Parent and code together are unique, so ties have a fixed order and the output does not
        // depend on how the sort treats equal errors.
        std::sort(next.begin(), next.end(), [](const Path& a, const Path& b) {
            if (a.err != b.err)
                return a.err < b.err;
            if (a.parent != b.parent)
                return a.parent < b.parent;
            return a.nibble < b.nibble;
        });
        // Paths that reach the same decoder state have the same future: keep the best one.
        beam.clear();
        // Candidates arrive best first, so the first one with a given state is the one to keep.
        // The predictor is constant within a trial and need not be compared.
        for (const Path& q : next) {
            bool same = false;
            for (const Path& kept : beam)
                same = same || (kept.state.delta == q.state.delta && kept.state.sample1 == q.state.sample1 &&
                                kept.state.sample2 == q.state.sample2);
            if (!same)
                beam.push_back(q);
            if (beam.size() == kBeam)
                break;
        }
        history.push_back(beam);
    }
    // Entry 0 of the last beam has the smallest total error. Following the parents backwards fills
    // the codes from last to first.
    int at = 0;
    for (size_t i = history.size(); i-- > 0;) {
        out.nibbles[i] = history[i][at].nibble;
        at = history[i][at].parent;
    }
    // The search itself follows the shift convention; judging by the worse of both favours blocks
    // that also decode well with division.
    return std::max(BlockError(x, out, false), BlockError(x, out, true));
}

// Tries the 7 predictors with 9 starting steps, 16 to 4096 by doubling, so 63 trials per block and
// channel. On equal errors the earlier trial stays.
ChannelBlock EncodeChannelBlock(const std::vector<int>& x)
{
    ChannelBlock best;
    double bestErr = std::numeric_limits<double>::max();
    for (int p = 0; p < 7; ++p) {
        for (int delta0 = 16; delta0 <= 4096; delta0 *= 2) {
            ChannelBlock trial;
            double err = EncodeTrial(x, p, delta0, trial);
            if (err < bestErr) {
                bestErr = err;
                best = trial;
            }
        }
    }
    return best;
}

std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& pcm, int channels, int blockAlign,
                                   uint32_t& frames)
{
    int spb = SamplesPerBlock(channels, blockAlign);
    frames = static_cast<uint32_t>(pcm.size() / static_cast<size_t>(channels));
    // Rounds up to whole blocks: 3528 frames at 1012 per block need 4. The 520 missing frames are
    // encoded as zeros, while frames keeps the true count for trimming later.
    size_t blocks = (frames + spb - 1) / spb;
    std::vector<uint8_t> data;
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<ChannelBlock> enc(static_cast<size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            std::vector<int> x(static_cast<size_t>(spb), 0);
            for (int i = 0; i < spb; ++i) {
                size_t frame = b * spb + i;
                if (frame < frames)
                    x[i] = pcm[frame * channels + c];
            }
            enc[c] = EncodeChannelBlock(x);
        }
        // Header fields are grouped by kind, not by channel: the predictors, then the steps, then
        // the newer samples, then the older ones. DecodeMsAdpcm reads the same layout.
        ByteWriter w;
        for (int c = 0; c < channels; ++c)
            w.U8(static_cast<uint8_t>(enc[c].predictor));
        for (int c = 0; c < channels; ++c)
            w.I16(enc[c].delta);
        for (int c = 0; c < channels; ++c)
            w.I16(enc[c].sample1);
        for (int c = 0; c < channels; ++c)
            w.I16(enc[c].sample2);
        std::vector<int> stream;
        for (int i = 0; i < spb - 2; ++i)
            for (int c = 0; c < channels; ++c)
                stream.push_back(enc[c].nibbles[i]);
        // The first code of a pair takes the high half of the byte, so in stereo left is high and
        // right is low.
        for (size_t i = 0; i + 1 < stream.size(); i += 2)
            w.U8(static_cast<uint8_t>((stream[i] << 4) | stream[i + 1]));
        data.insert(data.end(), w.Data().begin(), w.Data().end());
    }
    return data;
}

std::vector<int16_t> DecodeMsAdpcm(const std::vector<uint8_t>& data, int channels, int blockAlign, uint32_t frames)
{
    int spb = SamplesPerBlock(channels, blockAlign);
    std::vector<int16_t> out;
    for (size_t off = 0; off + blockAlign <= data.size(); off += blockAlign) {
        const uint8_t* p = &data[off];
        std::vector<AdpcmState> st(static_cast<size_t>(channels));
        auto rd16 = [&](int i) { return static_cast<int>(static_cast<int16_t>(p[i] | (p[i + 1] << 8))); };
        for (int c = 0; c < channels; ++c) {
            st[c].predictor = p[c];
            // Byte offsets follow the grouped header. In stereo the steps start at 2, the newer
            // samples at 6, the older at 10 and the codes at 14.
            st[c].delta = rd16(channels + 2 * c);
            st[c].sample1 = rd16(3 * channels + 2 * c);
            st[c].sample2 = rd16(5 * channels + 2 * c);
        }
        // The older sample comes first in time, so sample2 is output before sample1.
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(st[c].sample2));
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(st[c].sample1));
        const uint8_t* nib = p + 7 * channels;
        for (int i = 0; i < (spb - 2) * channels; ++i) {
            int n = (i & 1) ? (nib[i / 2] & 0xF) : (nib[i / 2] >> 4);
            out.push_back(static_cast<int16_t>(st[i % channels].Decode(n, false)));
        }
    }
    // Cuts off the zeros that padded the last block.
    out.resize(static_cast<size_t>(frames) * channels);
    return out;
}

} // namespace

// Full scale maps to 32767 on both sides, so -1.0 becomes -32767; louder input is clamped instead
// of wrapping around.
std::vector<int16_t> ToPcm16(const Signal& s)
{
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(Clamp16(static_cast<int>(std::lround(s[i] * 32767.0))));
    return out;
}

bool WritePcm16(const std::string& path, const Signal& mono, int rate)
{
    std::vector<int16_t> pcm = ToPcm16(mono);
    ByteWriter d;
    for (int16_t v : pcm)
        d.I16(v);
    return WriteFile(path, Riff(PcmFormat(1, rate, 16), false, 0, d.Data()));
}

bool WritePcmU8(const std::string& path, const Signal& mono, int rate, uint64_t seed)
{
    Rng rng(seed);
    ByteWriter d;
    double env = 0.0;
    // Per-sample decay that lets the envelope fall to 1/e in 20 ms, about 220 samples at 11025 Hz.
    // Rises are followed at once.
    double release = std::exp(-1.0 / (0.02 * rate));
    for (double v : mono) {
        env = std::max(std::fabs(v), env * release);
        // Triangular dither of up to one step, faded out below about two steps of signal.
        double ditherAmp = std::min(1.0, env * 127.0 / 2.0);
        // Scaling by the envelope makes digital silence come out as exactly 128, without hiss.
        double dither = (rng.Uniform() - rng.Uniform()) * ditherAmp;
        // 8-bit WAVE samples are unsigned with their centre at 128, so -1 maps to 1 and +1 to 255
        // before dither; the clamp catches what dither pushes past the range.
        long q = std::lround(v * 127.0 + dither) + 128;
        d.U8(static_cast<uint8_t>(std::min(255L, std::max(0L, q))));
    }
    return WriteFile(path, Riff(PcmFormat(1, rate, 8), false, 0, d.Data()));
}

bool WriteMsAdpcmStereo(const std::string& path, const Signal& left, const Signal& right, int rate, int blockAlign)
{
    const int channels = 2;
    std::vector<int16_t> l = ToPcm16(left), r = ToPcm16(right);
    std::vector<int16_t> pcm;
    for (size_t i = 0; i < l.size(); ++i) {
        pcm.push_back(l[i]);
        // The left channel sets the length; a shorter right channel is filled with silence and a
        // longer one cut.
        pcm.push_back(i < r.size() ? r[i] : 0);
    }
    uint32_t frames = 0;
    std::vector<uint8_t> data = EncodeMsAdpcm(pcm, channels, blockAlign, frames);
    int spb = SamplesPerBlock(channels, blockAlign);
    ByteWriter f;
    f.U16(2);
    f.U16(channels);
    f.U32(static_cast<uint32_t>(rate));
    // Average bytes per second: 22050 * 1024 / 1012 = 22311. The product is formed in 64 bits to
    // avoid overflow.
    f.U32(static_cast<uint32_t>(static_cast<long long>(rate) * blockAlign / spb));
    f.U16(static_cast<uint32_t>(blockAlign));
    f.U16(4);
    f.U16(32); // extra bytes: samples per block, coefficient count, 7 coefficient pairs
    f.U16(static_cast<uint32_t>(spb));
    f.U16(7);
    for (int i = 0; i < 7; ++i) {
        f.I16(kCoef1[i]);
        f.I16(kCoef2[i]);
    }
    // The fact chunk carries the real frame count, so a reader can tell the padding in the last
    // block from sound.
    return WriteFile(path, Riff(f.Data(), true, frames, data));
}

std::vector<int16_t> MsAdpcmRoundTrip(const std::vector<int16_t>& pcm, int channels, int blockAlign)
{
    uint32_t frames = 0;
    std::vector<uint8_t> data = EncodeMsAdpcm(pcm, channels, blockAlign, frames);
    return DecodeMsAdpcm(data, channels, blockAlign, frames);
}

} // namespace snd
