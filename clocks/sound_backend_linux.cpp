// The sound player on Linux: the embedded WAVE files decoded by libsndfile and played through
// the PulseAudio client library (PipeWire desktops serve it too). One connection for the
// process, on a mainloop thread of its own; one stream per sound. A new sound ends the stream
// of the one playing, which cuts it at once; a synchronous play waits until its stream has
// drained or been ended. Without a sound server, every play returns at once and plays nothing;
// when the server goes away (it may be restarting), the next play connects again.
#include "clocks/sound_backend.h"

#include "assets/embedded_data.h"
#include "clocks/sound_owner_x11.h"
#include "clocks/sound_player.h"
#include "clocks/wave_volume.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr unsigned kAsyncFlag = kPlayAsync & ~kPlaySync;    // returns at once
constexpr unsigned kLoopFlag = kPlayAsyncLoop & ~kPlayAsync; // repeats until stopped

// A server that has not answered by then counts as none.
constexpr pa_usec_t kConnectTimeout = 1500 * PA_USEC_PER_MSEC;
// After a refused connection (no server, or one that is restarting), the next attempt waits for
// a play at least this much later: the next tick (two a second) finds a server that is back. An
// attempt that the system refuses fails at once, in some 50 microseconds.
constexpr pa_usec_t kRetryRefused = 250 * PA_USEC_PER_MSEC;
// After a server that took the connection and never answered, the next attempt waits longer: a
// synchronous play waits for the answer, and would wait at every chime's sound.
constexpr pa_usec_t kRetryUnanswered = 5 * PA_USEC_PER_SEC;
// A stalled server: a play ends anyway this long after its sound should have ended, counted from
// the opening of its stream, which such a server may never answer.
constexpr pa_usec_t kStallMargin = 3 * PA_USEC_PER_SEC;
// What the server asks to hold ahead of a stream; a loop refills it as it plays, so this is
// enough to ride out a busy machine. A sound played once is written whole at once.
constexpr pa_usec_t kStreamLead = 250 * PA_USEC_PER_MSEC;

// A sound decoded once to interleaved 32-bit float samples at its own rate and level.
struct DecodedSound {
    pa_sample_spec format;
    std::vector<float> samples; // empty when the sound is missing or cannot be decoded
};

// One play request, from its start to its end (drained, cut, stopped or failed).
struct Playback {
    std::vector<float> samples; // the sound at the requested level
    pa_sample_spec format;
    bool bLoop = false;
    size_t nLoopAt = 0;                  // the next byte a loop writes
    pa_stream* pStream = nullptr;        // null until the connection is ready
    pa_operation* pDrain = nullptr;      // the pending drain of a sound played once
    pa_time_event* pDeadline = nullptr;  // ends a play that a stalled server never finishes
    bool bDone = false;                  // what a synchronous play waits for
};

enum ServerState { kServerNone, kServerConnecting, kServerReady };

// Everything below the lock of the mainloop; never destroyed, so that the mainloop thread
// cannot meet freed state while the process ends.
struct Player {
    std::atomic<pa_threaded_mainloop*> pLoop{nullptr}; // set once, by the first play
    pa_context* pContext = nullptr;                    // the last connection made, null before any
    pa_time_event* pConnectDeadline = nullptr;         // ends a connection that takes too long
    pa_usec_t nNextAttempt = 0;                        // no connection is started before this time
    bool bConnected = false;                           // pContext has been ready
    std::shared_ptr<Playback> pCurrent; // the one sound of the process, playing or waiting for the server
};

Player& ThePlayer()
{
    static Player& s_player = *new Player;
    return s_player;
}

// libsndfile reads the embedded bytes in place.
struct MemoryFile {
    const uint8_t* pBytes;
    sf_count_t nSize;
    sf_count_t nAt;
};

sf_count_t MemoryLength(void* pFile) { return static_cast<MemoryFile*>(pFile)->nSize; }

sf_count_t MemorySeek(sf_count_t nOffset, int nWhence, void* pFile)
{
    auto* pMemory = static_cast<MemoryFile*>(pFile);
    const sf_count_t nBase = nWhence == SEEK_SET ? 0 : nWhence == SEEK_CUR ? pMemory->nAt : pMemory->nSize;
    pMemory->nAt = std::clamp<sf_count_t>(nBase + nOffset, 0, pMemory->nSize);
    return pMemory->nAt;
}

sf_count_t MemoryRead(void* pTo, sf_count_t nCount, void* pFile)
{
    auto* pMemory = static_cast<MemoryFile*>(pFile);
    const sf_count_t nRead = std::min(nCount, pMemory->nSize - pMemory->nAt);
    std::memcpy(pTo, pMemory->pBytes + pMemory->nAt, static_cast<size_t>(nRead));
    pMemory->nAt += nRead;
    return nRead;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* pFile) { return static_cast<MemoryFile*>(pFile)->nAt; }

DecodedSound Decode(int nId)
{
    DecodedSound sound = {};
    const EmbeddedData data = FindEmbeddedData("WAVE", nId);
    if (!data.pBytes)
        return sound;
    MemoryFile file = {data.pBytes, static_cast<sf_count_t>(data.nSize), 0};
    SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info = {};
    SNDFILE* pFile = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!pFile)
        return sound;
    sound.format = {PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(info.samplerate), static_cast<uint8_t>(info.channels)};
    if (info.channels > 0 && info.channels <= static_cast<int>(PA_CHANNELS_MAX) && pa_sample_spec_valid(&sound.format) && info.frames > 0) {
        sound.samples.resize(static_cast<size_t>(info.frames) * info.channels);
        sound.samples.resize(static_cast<size_t>(sf_readf_float(pFile, sound.samples.data(), info.frames)) *
                             info.channels);
    }
    sf_close(pFile);
    return sound;
}

// Each sound is decoded at its first play and kept for the life of the process.
const DecodedSound& Decoded(int nId)
{
    static std::mutex& s_lock = *new std::mutex;
    static auto& s_sounds = *new std::map<int, DecodedSound>;
    const std::lock_guard<std::mutex> lock(s_lock);
    auto found = s_sounds.find(nId);
    if (found == s_sounds.end())
        found = s_sounds.emplace(nId, Decode(nId)).first;
    return found->second;
}

pa_mainloop_api* Api() { return pa_threaded_mainloop_get_api(ThePlayer().pLoop); }

// A stream ended while it was being created goes as soon as the server has made it.
void OnDiscardedStreamState(pa_stream* pStream, void*)
{
    switch (pa_stream_get_state(pStream)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(pStream);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(pStream, nullptr, nullptr);
        pa_stream_unref(pStream);
        break;
    default:
        break;
    }
}

// Ends a play for good: its stream goes (and with it whatever the server still held of it)
// and whoever waits for it wakes up.
void Finish(Playback& play)
{
    Player& player = ThePlayer();
    if (play.bDone)
        return;
    play.bDone = true;
    if (play.pDrain) {
        pa_operation_cancel(play.pDrain);
        pa_operation_unref(play.pDrain);
        play.pDrain = nullptr;
    }
    if (play.pDeadline) {
        Api()->time_free(play.pDeadline);
        play.pDeadline = nullptr;
    }
    if (play.pStream) {
        pa_stream_set_write_callback(play.pStream, nullptr, nullptr);
        if (pa_stream_get_state(play.pStream) == PA_STREAM_CREATING) {
            // NOTE: the library cannot disconnect a stream that the server has not answered for
            // yet; left alone it would stay on the server, silent, for as long as the process.
            pa_stream_set_state_callback(play.pStream, OnDiscardedStreamState, nullptr);
        } else {
            pa_stream_set_state_callback(play.pStream, nullptr, nullptr);
            pa_stream_disconnect(play.pStream);
            pa_stream_unref(play.pStream);
        }
        play.pStream = nullptr;
    }
    if (player.pCurrent.get() == &play)
        player.pCurrent.reset(); // may free play: nothing after this line touches it
    pa_threaded_mainloop_signal(player.pLoop, 0);
}

void OnDrained(pa_stream*, int, void* pPlay) { Finish(*static_cast<Playback*>(pPlay)); }

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pPlay)
{
    Finish(*static_cast<Playback*>(pPlay));
}

// A loop writes what the server asks for, from where it stopped, round and round.
void OnWriteRequest(pa_stream* pStream, size_t nBytes, void* pPlay)
{
    auto& play = *static_cast<Playback*>(pPlay);
    const size_t nTotal = play.samples.size() * sizeof(float);
    const auto* pBytes = reinterpret_cast<const uint8_t*>(play.samples.data());
    while (nBytes > 0) {
        const size_t nChunk = std::min(nBytes, nTotal - play.nLoopAt);
        if (pa_stream_write(pStream, pBytes + play.nLoopAt, nChunk, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        play.nLoopAt = (play.nLoopAt + nChunk) % nTotal;
        nBytes -= nChunk;
    }
}

// A sound played once goes to the server whole, then drains: the drain ends the play.
void WriteOnce(Playback& play)
{
    pa_stream* pStream = play.pStream;
    const size_t nBytes = play.samples.size() * sizeof(float);
    if (pa_stream_write(pStream, play.samples.data(), nBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        Finish(play);
        return;
    }
    play.pDrain = pa_stream_drain(pStream, OnDrained, &play);
    if (!play.pDrain)
        Finish(play);
}

void OnStreamState(pa_stream* pStream, void* pPlay)
{
    auto& play = *static_cast<Playback*>(pPlay);
    switch (pa_stream_get_state(pStream)) {
    case PA_STREAM_READY:
        if (!play.bLoop)
            WriteOnce(play);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        Finish(play);
        break;
    default:
        break;
    }
}

void OpenStream(Playback& play)
{
    play.pStream = pa_stream_new(ThePlayer().pContext, "Clock sound", &play.format, nullptr);
    if (!play.pStream) {
        Finish(play);
        return;
    }
    pa_stream_set_state_callback(play.pStream, OnStreamState, &play);
    if (play.bLoop)
        pa_stream_set_write_callback(play.pStream, OnWriteRequest, &play);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kStreamLead, &play.format));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(play.pStream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        Finish(play);
        return;
    }
    if (!play.bLoop) {
        const pa_usec_t nLength = pa_bytes_to_usec(play.samples.size() * sizeof(float), &play.format);
        play.pDeadline = pa_context_rttime_new(ThePlayer().pContext, pa_rtclock_now() + nLength + kStallMargin,
                                               OnDeadline, &play);
    }
}

ServerState State()
{
    pa_context* pContext = ThePlayer().pContext;
    switch (pContext ? pa_context_get_state(pContext) : PA_CONTEXT_UNCONNECTED) {
    case PA_CONTEXT_READY:
        return kServerReady;
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING:
    case PA_CONTEXT_SETTING_NAME:
        return kServerConnecting;
    default:
        return kServerNone;
    }
}

void EndConnectDeadline()
{
    Player& player = ThePlayer();
    if (player.pConnectDeadline) {
        Api()->time_free(player.pConnectDeadline);
        player.pConnectDeadline = nullptr;
    }
}

void OnContextState(pa_context* pContext, void*)
{
    Player& player = ThePlayer();
    switch (pa_context_get_state(pContext)) {
    case PA_CONTEXT_READY:
        EndConnectDeadline();
        player.bConnected = true;
        if (player.pCurrent && !player.pCurrent->pStream)
            OpenStream(*player.pCurrent);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        EndConnectDeadline();
        // A server that went away may be restarting: the next play connects again at once.
        if (player.bConnected)
            player.nNextAttempt = 0;
        player.bConnected = false;
        if (player.pCurrent)
            Finish(*player.pCurrent);
        break;
    default:
        break;
    }
}

void OnConnectDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void*)
{
    EndConnectDeadline();
    Player& player = ThePlayer();
    player.nNextAttempt = pa_rtclock_now() + kRetryUnanswered;
    // Disconnecting reports the terminated state, which ends what waited for the server.
    pa_context_disconnect(player.pContext);
}

// Starts a connection when there is none and the time for the next attempt has come. Without
// autospawn: a missing server is never started on the clocks' behalf.
void Connect()
{
    Player& player = ThePlayer();
    const pa_usec_t nNow = pa_rtclock_now();
    if (State() != kServerNone || nNow < player.nNextAttempt)
        return;
    player.nNextAttempt = nNow + kRetryRefused;
    player.bConnected = false;
    if (player.pContext) {
        pa_context_set_state_callback(player.pContext, nullptr, nullptr);
        pa_context_unref(player.pContext);
    }
    player.pContext = pa_context_new(Api(), "Vantrel");
    if (!player.pContext)
        return;
    pa_context_set_state_callback(player.pContext, OnContextState, nullptr);
    if (pa_context_connect(player.pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        State() != kServerConnecting)
        return;
    player.pConnectDeadline = pa_context_rttime_new(player.pContext, nNow + kConnectTimeout, OnConnectDeadline,
                                                    nullptr);
}

bool StartMainloop()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        pa_threaded_mainloop* pLoop = pa_threaded_mainloop_new();
        if (pLoop && pa_threaded_mainloop_start(pLoop) < 0) {
            pa_threaded_mainloop_free(pLoop);
            pLoop = nullptr;
        }
        ThePlayer().pLoop = pLoop;
    });
    return ThePlayer().pLoop != nullptr;
}

std::shared_ptr<Playback> MakePlayback(const DecodedSound& sound, unsigned nFlags, int nVolume)
{
    auto pPlay = std::make_shared<Playback>();
    pPlay->format = sound.format;
    pPlay->bLoop = (nFlags & kLoopFlag) != 0;
    const float fGain = static_cast<float>(std::clamp(nVolume, 0, kFullVolume)) / kFullVolume;
    pPlay->samples.reserve(sound.samples.size());
    for (float f : sound.samples)
        pPlay->samples.push_back(f * fGain);
    return pPlay;
}

} // namespace

// A sound that cannot be decoded still cuts the one playing, as any new request does.
void BackendPlaySound(int nId, unsigned nFlags, int nVolume)
{
    if (!MayPlaySounds() || !StartMainloop())
        return;
    const DecodedSound& sound = Decoded(nId);
    std::shared_ptr<Playback> pPlay = sound.samples.empty() ? nullptr : MakePlayback(sound, nFlags, nVolume);
    Player& player = ThePlayer();
    pa_threaded_mainloop_lock(player.pLoop);
    if (player.pCurrent)
        Finish(*player.pCurrent);
    if (pPlay) {
        Connect();
        player.pCurrent = pPlay;
        // While connecting, the stream opens once the server answers, or the play ends when none does.
        const ServerState nState = State();
        if (nState == kServerReady)
            OpenStream(*pPlay);
        else if (nState == kServerNone)
            Finish(*pPlay);
        if (!(nFlags & kAsyncFlag)) {
            while (!pPlay->bDone)
                pa_threaded_mainloop_wait(player.pLoop);
        }
    }
    pa_threaded_mainloop_unlock(player.pLoop);
}

bool BackendLoopPlaying()
{
    Player& player = ThePlayer();
    pa_threaded_mainloop* pLoop = player.pLoop;
    if (!pLoop)
        return false; // nothing has ever played
    pa_threaded_mainloop_lock(pLoop);
    // A play that has ended is no longer the current one.
    const bool bPlaying = player.pCurrent && player.pCurrent->bLoop;
    pa_threaded_mainloop_unlock(pLoop);
    return bPlaying;
}

void BackendStopSound()
{
    Player& player = ThePlayer();
    pa_threaded_mainloop* pLoop = player.pLoop;
    if (!pLoop)
        return; // nothing has ever played
    pa_threaded_mainloop_lock(pLoop);
    if (player.pCurrent)
        Finish(*player.pCurrent);
    pa_threaded_mainloop_unlock(pLoop);
}
