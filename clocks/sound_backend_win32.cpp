// The sound backend on Windows: the system sound player, by resource id. Below the full volume
// the player gets a scaled copy of the sound from memory, the compressed ticks decoded to PCM by
// the system's own codecs first.
#include "clocks/sound_backend.h"

#include "assets/embedded_data.h"
#include "clocks/sound_player.h"
#include "clocks/wave_volume.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

namespace {

// Scaled copies by sound id and level. An asynchronous play reads its copy after the call has
// returned, so a copy lives as long as the process.
std::mutex s_cacheLock;
std::map<std::pair<int, int>, std::vector<uint8_t>> s_scaledSounds;

// The compressed ticks decoded to PCM by the system's own codecs; empty when that fails.
std::vector<uint8_t> DecodeToPcm(const WaveInfo& info, WAVEFORMATEX& pcm)
{
    std::vector<uint8_t> samples;
    const auto* pSource = reinterpret_cast<const WAVEFORMATEX*>(info.pFormat);
    pcm = WAVEFORMATEX{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    if (!HoldsExtendedFormat(info) ||
        acmFormatSuggest(nullptr, const_cast<WAVEFORMATEX*>(pSource), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG))
        return samples;
    HACMSTREAM hStream = nullptr;
    if (acmStreamOpen(&hStream, nullptr, const_cast<WAVEFORMATEX*>(pSource), &pcm, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME))
        return samples;
    DWORD nOutSize = 0;
    if (acmStreamSize(hStream, static_cast<DWORD>(info.nSamplesSize), &nOutSize, ACM_STREAMSIZEF_SOURCE) ||
        nOutSize == 0) {
        acmStreamClose(hStream, 0);
        return samples;
    }
    std::vector<uint8_t> source(info.pSamples, info.pSamples + info.nSamplesSize);
    samples.resize(nOutSize);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    header.pbSrc = source.data();
    header.cbSrcLength = static_cast<DWORD>(source.size());
    header.pbDst = samples.data();
    header.cbDstLength = nOutSize;
    bool bDone = acmStreamPrepareHeader(hStream, &header, 0) == 0;
    if (bDone) {
        bDone = acmStreamConvert(hStream, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END) == 0;
        acmStreamUnprepareHeader(hStream, &header, 0);
    }
    acmStreamClose(hStream, 0);
    samples.resize(bDone ? header.cbDstLengthUsed : 0);
    return samples;
}

std::vector<uint8_t> MakeScaledSound(int nId, int nVolume)
{
    std::vector<uint8_t> wave;
    const EmbeddedData file = FindEmbeddedData("WAVE", nId);
    WaveInfo info;
    if (!file.pBytes || !ParseWave(file.pBytes, file.nSize, info))
        return wave;
    if (info.nFormatTag == WAVE_FORMAT_PCM)
        return ScaledPcmWave(info.nChannels, info.nSampleRate, info.nBitsPerSample, info.pSamples,
                             info.nSamplesSize, nVolume);
    WAVEFORMATEX pcm;
    const std::vector<uint8_t> samples = DecodeToPcm(info, pcm);
    if (!samples.empty())
        wave = ScaledPcmWave(pcm.nChannels, pcm.nSamplesPerSec, pcm.wBitsPerSample, samples.data(), samples.size(),
                             nVolume);
    return wave;
}

const std::vector<uint8_t>& ScaledSound(int nId, int nVolume)
{
    const std::lock_guard<std::mutex> lock(s_cacheLock);
    auto found = s_scaledSounds.find({nId, nVolume});
    if (found == s_scaledSounds.end())
        found = s_scaledSounds.emplace(std::make_pair(nId, nVolume), MakeScaledSound(nId, nVolume)).first;
    return found->second;
}

// The system player's flags for the kPlay flags of sound_player.h, without the sound's source.
DWORD PlayerFlags(unsigned nFlags)
{
    DWORD nPlayer = 0;
    if (nFlags & kPlayAsync)
        nPlayer |= SND_ASYNC;
    if (nFlags & kPlayAsyncLoop & ~kPlayAsync)
        nPlayer |= SND_LOOP;
    return nPlayer;
}

} // namespace

void BackendPlaySound(int nId, unsigned nFlags, int nVolume)
{
    if (nVolume >= kFullVolume) {
        PlaySoundA(MAKEINTRESOURCEA(nId), nullptr, SND_RESOURCE | PlayerFlags(nFlags));
        return;
    }
    // A sound that cannot be scaled is not played: at a lowered volume silence is the safer
    // fault than the full level.
    const std::vector<uint8_t>& wave = ScaledSound(nId, nVolume);
    if (!wave.empty())
        PlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | PlayerFlags(nFlags));
}

void BackendStopSound() { PlaySoundA(nullptr, nullptr, 0); }

// The system player keeps a looped sound until a stop or another sound, which the sound player
// sees itself.
bool BackendLoopPlaying() { return true; }
