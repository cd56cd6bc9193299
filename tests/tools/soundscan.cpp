// soundscan <recording.wav> <label>=<sound.wav> ...
// Finds where each known sound occurs in a recording, by normalised cross-correlation of both
// at 11025 Hz mono. Prints one line per occurrence, in time order: "<seconds> <label> <score>".
#include <fftw3.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 11025.0;
constexpr double kThreshold = 0.45;
constexpr double kSameOnset = 0.06; // seconds: two labels found at one onset are one sound
constexpr double kMinOverlap = 1.0; // seconds: the least of a longer sound compared at the end

// Reads any file libsndfile can read, mixed to mono and resampled linearly to kRate.
bool ReadMono(const char* pszPath, std::vector<float>& samples)
{
    SF_INFO info = {};
    SNDFILE* pFile = sf_open(pszPath, SFM_READ, &info);
    if (!pFile) {
        std::fprintf(stderr, "soundscan: cannot read %s\n", pszPath);
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(pFile, interleaved.data(), info.frames);
    sf_close(pFile);
    std::vector<float> mono(static_cast<size_t>(info.frames));
    for (sf_count_t i = 0; i < info.frames; ++i) {
        float f = 0;
        for (int c = 0; c < info.channels; ++c)
            f += interleaved[static_cast<size_t>(i) * info.channels + c];
        mono[static_cast<size_t>(i)] = f / info.channels;
    }
    const double dStep = info.samplerate / kRate;
    samples.clear();
    for (double t = 0; t + 1 < mono.size(); t += dStep) {
        const size_t i = static_cast<size_t>(t);
        const double f = t - i;
        samples.push_back(static_cast<float>(mono[i] * (1 - f) + mono[i + 1] * f));
    }
    return true;
}

struct Hit {
    double dSeconds;
    std::string label;
    double dScore;
};

// Every lag's dot product of the recording with the sound, the part of the sound that runs past
// the recording's end meeting silence: one linear cross-correlation through the FFT, zero-padded
// so that nothing wraps round.
std::vector<double> DotProducts(const std::vector<float>& recording, const std::vector<float>& sound)
{
    int nSize = 1;
    while (static_cast<size_t>(nSize) < recording.size() + sound.size())
        nSize *= 2;
    const int nBins = nSize / 2 + 1;
    double* pSamples = fftw_alloc_real(nSize);
    fftw_complex* pRecording = fftw_alloc_complex(nBins);
    fftw_complex* pSound = fftw_alloc_complex(nBins);
    const fftw_plan forward = fftw_plan_dft_r2c_1d(nSize, pSamples, pRecording, FFTW_ESTIMATE);
    const fftw_plan backward = fftw_plan_dft_c2r_1d(nSize, pRecording, pSamples, FFTW_ESTIMATE);
    std::fill(pSamples, pSamples + nSize, 0.0);
    std::copy(recording.begin(), recording.end(), pSamples);
    fftw_execute_dft_r2c(forward, pSamples, pRecording);
    std::fill(pSamples, pSamples + nSize, 0.0);
    std::copy(sound.begin(), sound.end(), pSamples);
    fftw_execute_dft_r2c(forward, pSamples, pSound);
    // The correlation's spectrum: the recording's times the conjugate of the sound's.
    for (int k = 0; k < nBins; ++k) {
        const double dRe = pRecording[k][0] * pSound[k][0] + pRecording[k][1] * pSound[k][1];
        const double dIm = pRecording[k][1] * pSound[k][0] - pRecording[k][0] * pSound[k][1];
        pRecording[k][0] = dRe;
        pRecording[k][1] = dIm;
    }
    fftw_execute_dft_c2r(backward, pRecording, pSamples);
    std::vector<double> dots(pSamples, pSamples + recording.size());
    for (double& dDot : dots)
        dDot /= nSize; // the inverse transform is not scaled
    fftw_destroy_plan(forward);
    fftw_destroy_plan(backward);
    fftw_free(pSamples);
    fftw_free(pRecording);
    fftw_free(pSound);
    return dots;
}

// A sound that fits in the recording is compared whole, at every start that leaves room for it.
// A longer one (a melody in a few seconds' take) is compared over the part that the recording
// holds, at every start at least kMinOverlap before the recording's end.
void Scan(const std::vector<float>& recording, const std::vector<float>& sound, const std::string& label,
          std::vector<Hit>& hits)
{
    const size_t n = sound.size();
    const size_t nMin = n <= recording.size() ? n : static_cast<size_t>(kMinOverlap * kRate);
    if (n == 0)
        return;
    if (recording.size() < nMin) {
        std::fprintf(stderr, "soundscan: %s not looked for: the recording is shorter than %.1f s\n", label.c_str(),
                     kMinOverlap);
        return;
    }
    std::vector<double> soundPrefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        soundPrefix[i + 1] = soundPrefix[i] + static_cast<double>(sound[i]) * sound[i];
    std::vector<double> prefix(recording.size() + 1, 0.0);
    for (size_t i = 0; i < recording.size(); ++i)
        prefix[i + 1] = prefix[i] + static_cast<double>(recording[i]) * recording[i];
    const std::vector<double> dots = DotProducts(recording, sound);
    std::vector<double> scores(recording.size() - nMin + 1, 0.0);
    for (size_t lag = 0; lag < scores.size(); ++lag) {
        const size_t nOverlap = std::min(n, recording.size() - lag);
        const double dSoundEnergy = soundPrefix[nOverlap];
        const double dWindow = prefix[lag + nOverlap] - prefix[lag];
        if (dSoundEnergy <= 0 || dWindow < dSoundEnergy * 1e-4)
            continue;
        scores[lag] = dots[lag] / std::sqrt(dWindow * dSoundEnergy);
    }
    // Peaks above the threshold, at least the sound's length apart.
    for (size_t lag = 0; lag < scores.size(); ++lag) {
        if (scores[lag] < kThreshold)
            continue;
        const size_t nEnd = std::min(scores.size(), lag + n);
        size_t best = lag;
        for (size_t j = lag; j < nEnd; ++j)
            if (scores[j] > scores[best])
                best = j;
        hits.push_back({best / kRate, label, scores[best]});
        lag = best + n / 2;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundscan <recording.wav> <label>=<sound.wav> ...\n");
        return 2;
    }
    std::vector<float> recording;
    if (!ReadMono(argv[1], recording))
        return 1;
    std::vector<Hit> hits;
    for (int i = 2; i < argc; ++i) {
        const char* pszEquals = std::strchr(argv[i], '=');
        if (!pszEquals)
            return 2;
        std::vector<float> sound;
        if (!ReadMono(pszEquals + 1, sound))
            return 1;
        Scan(recording, sound, std::string(argv[i], static_cast<size_t>(pszEquals - argv[i])), hits);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.dSeconds < b.dSeconds; });
    // Where several known sounds match at one onset (a tic and a tac are alike), keep the best.
    for (size_t i = 0; i < hits.size(); ++i) {
        bool bBest = true;
        for (size_t j = 0; j < hits.size(); ++j) {
            if (j != i && std::fabs(hits[j].dSeconds - hits[i].dSeconds) < kSameOnset &&
                (hits[j].dScore > hits[i].dScore || (hits[j].dScore == hits[i].dScore && j < i)))
                bBest = false;
        }
        if (bBest)
            std::printf("%.3f %s %.2f\n", hits[i].dSeconds, hits[i].label.c_str(), hits[i].dScore);
    }
    return 0;
}
