// The Linux sound player, played for real into the bench's PulseAudio null sink and recorded
// from its monitor (parec, mono, at the rate of the sound looked for, so that the committed file
// compares with the recording sample for sample). Other environments (no server, a second
// process on the same display, a sound server of the test's own that is killed and started
// again) run the player in sound_probe, or the hack itself, on an X display of the test's own,
// where what its clock asks for matters.
// NOTE: the null sink rewinds when a stream starts, and its monitor then loses the stream's first
// few milliseconds (5 to 16 ms seen; none with the sink's norewinds=1, and paplay loses them
// too): sounds are compared from kSkip on, where the recording holds them exactly.
#include "clocks/sound_backend.h"
#include "clocks/sound_player.h"

#include <gtest/gtest.h>
#include <sndfile.h>
// NOTE: after GoogleTest, whose names Xlib's macros (None, Bool) would replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kTic = 141;
constexpr int kQuarter = 137;   // the quarter-past melody
constexpr int kFullHour = 139;  // the longest sound
constexpr int kLoopTicks = 142;
constexpr int kDoor = 202;
constexpr int kCall = 203;

constexpr float kSilence = 1e-3f;      // -60 dBFS: the null sink records exact zeros between sounds
// The normalised correlation that counts as a sound heard: a busy machine's recording stutters
// now and then, and a true sound scored 0.87 there; the bird's door and call score 0.1 on each other.
constexpr double kHeardScore = 0.7;
const Seconds kPatience{5};            // the longest any awaited condition may take
constexpr double kSkip = 0.025;        // seconds at a sound's start that the recording may lack

// A committed sound, mixed to mono at its own rate.
struct Sound {
    int nRate = 0;
    std::vector<float> samples;
};

Sound LoadSound(int nId)
{
    Sound sound;
    const std::string path = std::string(VANTREL_SOURCE_DIR) + "/assets/sounds/" + std::to_string(nId) + ".wav";
    SF_INFO info = {};
    SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(pFile, nullptr) << path;
    if (!pFile)
        return sound;
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(pFile, interleaved.data(), info.frames);
    sf_close(pFile);
    sound.nRate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i) {
        float f = 0;
        for (int c = 0; c < info.channels; ++c)
            f += interleaved[static_cast<size_t>(i * info.channels + c)];
        sound.samples.push_back(f / info.channels);
    }
    return sound;
}

double Energy(const std::vector<float>& samples, size_t nFrom = 0, size_t nTo = SIZE_MAX)
{
    const auto end = samples.begin() + static_cast<ptrdiff_t>(std::min(nTo, samples.size()));
    double dSum = 0;
    for (auto it = samples.begin() + static_cast<ptrdiff_t>(std::min(nFrom, samples.size())); it < end; ++it)
        dSum += static_cast<double>(*it) * *it;
    return dSum;
}

// Where a sound starts in a recording, found by the normalised correlation of its opening
// (nLength samples from kSkip on): peaks above kHeardScore, at least nLength apart.
std::vector<size_t> FindSound(const std::vector<float>& recording, const Sound& sound, size_t nLength)
{
    std::vector<size_t> found;
    const size_t nSkip = static_cast<size_t>(kSkip * sound.nRate);
    nLength = std::min(nLength, sound.samples.size() - nSkip);
    const float* pOpening = sound.samples.data() + nSkip;
    double dSoundEnergy = 0;
    for (size_t i = 0; i < nLength; ++i)
        dSoundEnergy += static_cast<double>(pOpening[i]) * pOpening[i];
    if (recording.size() < nSkip + nLength || dSoundEnergy <= 0)
        return found;
    std::vector<double> scores(recording.size() - nSkip - nLength + 1, 0.0);
    double dWindow = Energy(recording, nSkip, nSkip + nLength);
    for (size_t start = 0; start < scores.size(); ++start) {
        const float* pWindow = recording.data() + start + nSkip;
        if (start > 0)
            dWindow += static_cast<double>(pWindow[nLength - 1]) * pWindow[nLength - 1] -
                       static_cast<double>(pWindow[-1]) * pWindow[-1];
        if (dWindow < dSoundEnergy * 1e-4)
            continue;
        double dDot = 0;
        for (size_t i = 0; i < nLength; ++i)
            dDot += static_cast<double>(pWindow[i]) * pOpening[i];
        scores[start] = dDot / std::sqrt(dWindow * dSoundEnergy);
    }
    for (size_t start = 0; start < scores.size(); ++start) {
        if (scores[start] < kHeardScore)
            continue;
        size_t best = start;
        for (size_t j = start; j < std::min(scores.size(), start + nLength); ++j)
            best = scores[j] > scores[best] ? j : best;
        found.push_back(best);
        start = best + nLength - 1;
    }
    return found;
}

size_t LastSoundSample(const std::vector<float>& samples)
{
    for (size_t i = samples.size(); i > 0; --i)
        if (std::fabs(samples[i - 1]) > kSilence)
            return i;
    return 0;
}

// The starts of the sharp sounds (ticks) in samples, from 0.1 s after the first sound on (past
// what the recording may lack of it): rises above a level after at least 0.1 s below it.
std::vector<size_t> Onsets(const std::vector<float>& samples, int nRate, float fLevel)
{
    const size_t nSettle = static_cast<size_t>(0.1 * nRate);
    std::vector<size_t> onsets;
    size_t i = 0;
    while (i < samples.size() && std::fabs(samples[i]) <= kSilence)
        ++i;
    size_t nLastLoud = 0;
    for (i += nSettle; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) < fLevel)
            continue;
        if (nLastLoud == 0 || i - nLastLoud > nSettle)
            onsets.push_back(i);
        nLastLoud = i;
    }
    return onsets;
}

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A child process with its standard output (and error) read through pipes.
class CChild {
public:
    CChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const char* pszOutput)
    {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnv);
        for (char** p = environ; *p; ++p)
            env.emplace_back(*p); // the first of a name wins for getenv
        std::vector<char*> envp;
        for (std::string& var : env)
            envp.push_back(var.data());
        envp.push_back(nullptr);
        int aOut[2] = {-1, -1}, aErr[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (pszOutput) {
            posix_spawn_file_actions_addopen(&actions, 1, pszOutput, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        } else {
            EXPECT_EQ(pipe(aOut), 0);
            posix_spawn_file_actions_adddup2(&actions, aOut[1], 1);
        }
        EXPECT_EQ(pipe(aErr), 0);
        posix_spawn_file_actions_adddup2(&actions, aErr[1], 2);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0) << args[0];
        posix_spawn_file_actions_destroy(&actions);
        for (int fd : {aOut[1], aErr[1]})
            if (fd >= 0)
                close(fd);
        m_fdOut = aOut[0];
        m_fdErr = aErr[0];
    }
    ~CChild()
    {
        End(SIGKILL);
        for (int fd : {m_fdOut, m_fdErr})
            if (fd >= 0)
                close(fd);
    }
    // Waits for the next line of output; empty when none comes in time or the child ends.
    std::string NextLine()
    {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            const size_t nEnd = m_output.find('\n');
            if (nEnd != std::string::npos) {
                std::string line = m_output.substr(0, nEnd);
                m_output.erase(0, nEnd + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd = {m_fdOut, POLLIN, 0};
            char ach[256];
            const ssize_t n = left.count() > 0 && poll(&fd, 1, static_cast<int>(left.count())) > 0
                                  ? read(m_fdOut, ach, sizeof ach)
                                  : 0;
            if (n <= 0)
                return {};
            m_output.append(ach, static_cast<size_t>(n));
        }
    }
    void Signal(int nSignal)
    {
        if (m_pid > 0)
            kill(m_pid, nSignal);
    }
    // Ends the child (or waits for it with signal 0); its exit status, -1 once ended before.
    int End(int nSignal)
    {
        if (m_pid <= 0)
            return -1;
        if (nSignal)
            kill(m_pid, nSignal);
        int nStatus = 0;
        waitpid(m_pid, &nStatus, 0);
        m_pid = -1;
        return nStatus;
    }
    std::string Errors()
    {
        std::string errors;
        char ach[256];
        ssize_t n;
        while ((n = read(m_fdErr, ach, sizeof ach)) > 0)
            errors.append(ach, static_cast<size_t>(n));
        return errors;
    }

private:
    pid_t m_pid = -1;
    int m_fdOut = -1;
    int m_fdErr = -1;
    std::string m_output;
};

// The null sink's monitor, recorded while a test runs: mono 32-bit float at a chosen rate, raw
// into a file that the test reads as it grows. The bench's server, or the one at an address,
// whose first samples the recorder may be left to wait for on its own.
class CRecorder {
public:
    explicit CRecorder(int nRate, const std::string& server = {}, bool bWaitForSamples = true)
        : m_nRate(nRate), m_path(NewPath()), m_recorder(Arguments(nRate, server), {}, m_path.c_str())
    {
        EXPECT_TRUE(!bWaitForSamples || WaitFor([&] { return !Samples().empty(); })) << "parec records nothing";
    }
    ~CRecorder() { std::remove(m_path.c_str()); }
    std::vector<float> Samples() const
    {
        std::ifstream file(m_path, std::ios::binary | std::ios::ate);
        const std::streamoff nBytes = file ? static_cast<std::streamoff>(file.tellg()) : 0;
        std::vector<float> samples(static_cast<size_t>(std::max<std::streamoff>(nBytes, 0)) / sizeof(float));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }
    size_t Length(double dSeconds) const { return static_cast<size_t>(dSeconds * m_nRate); }
    bool Heard() const { return LastSoundSample(Samples()) > 0; }
    // Whether the recording holds at least this long since its first sound.
    bool HeardFor(double dSeconds) const
    {
        const std::vector<float> samples = Samples();
        const auto first = std::find_if(samples.begin(), samples.end(), [](float f) { return std::fabs(f) > kSilence; });
        return samples.end() - first >= static_cast<ptrdiff_t>(Length(dSeconds));
    }
    // Waits until the recording has been silent for this long after a sound.
    bool WaitForSilence(double dSeconds) const
    {
        return WaitFor([&] {
            const std::vector<float> samples = Samples();
            const size_t nLast = LastSoundSample(samples);
            return nLast > 0 && samples.size() - nLast >= Length(dSeconds);
        });
    }
    std::vector<float> Stop()
    {
        m_recorder.End(SIGINT);
        return Samples();
    }

private:
    static std::vector<std::string> Arguments(int nRate, const std::string& server)
    {
        std::vector<std::string> args = {"/usr/bin/parec", "-d", "@DEFAULT_MONITOR@", "--latency-msec=20",
                                         "--format=float32le", "--channels=1", "--rate=" + std::to_string(nRate)};
        if (!server.empty())
            args.insert(args.end(), {"-s", server});
        return args;
    }
    static std::string NewPath()
    {
        static int s_nRecordings = 0;
        return testing::TempDir() + "sound_backend_" + std::to_string(getpid()) + "_" +
               std::to_string(++s_nRecordings) + ".raw";
    }

    int m_nRate;
    std::string m_path;
    CChild m_recorder;
};

double SecondsSince(Clock::time_point start) { return Seconds(Clock::now() - start).count(); }

// NOTE: a recorder makes the null sink render in small blocks; with none, it renders two seconds
// ahead, and a new recorder hears nothing until that block has passed. A recorder kept while the
// test program runs spares its later tests that wait (ctest runs each test in a program of its own).
CChild* s_pKeepLatencyLow = nullptr;

class LinuxSound : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pKeepLatencyLow = new CChild({"/usr/bin/parec", "-d", "@DEFAULT_MONITOR@", "--latency-msec=20"}, {},
                                       "/dev/null");
    }
    static void TearDownTestSuite()
    {
        delete s_pKeepLatencyLow;
        s_pKeepLatencyLow = nullptr;
    }
    void SetUp() override { ASSERT_NE(getenv("PULSE_SERVER"), nullptr) << "run inside the test bench"; }
    void TearDown() override { BackendStopSound(); }
};

TEST_F(LinuxSound, PlaysEachSoundAtItsLevel)
{
    struct Case {
        int nId;
        int nVolume;
        double dOpening; // seconds of the sound compared with the recording
    };
    // The tick's ADPCM and the chimes' and calls' 16-bit PCM, each at full and half volume.
    const Case aCases[] = {{kTic, 100, 0.15}, {kTic, 50, 0.15}, {kQuarter, 100, 0.5}, {kCall, 50, 0.5}};
    for (const Case& c : aCases) {
        SCOPED_TRACE("sound " + std::to_string(c.nId) + " at " + std::to_string(c.nVolume) + "%");
        const Sound sound = LoadSound(c.nId);
        CRecorder recorder(sound.nRate);
        BackendPlaySound(c.nId, kPlaySync, c.nVolume);
        ASSERT_TRUE(recorder.WaitForSilence(0.2)) << "nothing heard";
        const std::vector<float> recording = recorder.Stop();
        const std::vector<size_t> found = FindSound(recording, sound, recorder.Length(c.dOpening));
        ASSERT_EQ(found.size(), 1u);
        const size_t nSkip = recorder.Length(kSkip);
        const double dGain = 10 * std::log10(Energy(recording, found[0] + nSkip, found[0] + sound.samples.size()) /
                                             Energy(sound.samples, nSkip));
        EXPECT_NEAR(dGain, 20 * std::log10(c.nVolume / 100.0), 0.5) << "dB against the sound's own level";
    }
}

TEST_F(LinuxSound, NewSoundCutsTheOnePlaying)
{
    const Sound tic = LoadSound(kTic);
    CRecorder recorder(tic.nRate);
    BackendPlaySound(kFullHour, kPlayAsync, 100);
    ASSERT_TRUE(WaitFor([&] { return recorder.HeardFor(0.3); }));
    BackendPlaySound(kTic, kPlayAsync, 100);
    ASSERT_TRUE(recorder.WaitForSilence(0.3)) << "the melody went on";
    const std::vector<float> recording = recorder.Stop();
    EXPECT_EQ(FindSound(recording, tic, tic.samples.size() - recorder.Length(kSkip)).size(), 1u) << "the tic, whole";
}

TEST_F(LinuxSound, SyncPlayReturnsWhenItsSoundEnds)
{
    const Sound door = LoadSound(kDoor);
    CRecorder recorder(door.nRate);
    const auto start = Clock::now();
    BackendPlaySound(kDoor, kPlaySync, 100);
    const double dTook = SecondsSince(start);
    const double dLength = static_cast<double>(door.samples.size()) / door.nRate;
    EXPECT_GE(dTook, dLength - 0.02);
    EXPECT_LT(dTook, dLength + 0.5);
    ASSERT_TRUE(recorder.WaitForSilence(0.2));
    EXPECT_EQ(FindSound(recorder.Stop(), door, door.samples.size() - recorder.Length(kSkip)).size(), 1u)
        << "the door, whole";
}

TEST_F(LinuxSound, StopEndsASyncPlayFromAnotherThread)
{
    CRecorder recorder(LoadSound(kFullHour).nRate);
    auto play = std::async(std::launch::async, [] { BackendPlaySound(kFullHour, kPlaySync, 100); });
    ASSERT_TRUE(WaitFor([&] { return recorder.Heard(); }));
    EXPECT_EQ(play.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "returned while playing";
    BackendStopSound();
    EXPECT_EQ(play.wait_for(std::chrono::seconds(1)), std::future_status::ready) << "still waiting after the stop";
    EXPECT_TRUE(recorder.WaitForSilence(0.5)) << "still heard after the stop";
}

TEST_F(LinuxSound, LoopRepeatsWithoutAGapUntilStopped)
{
    const Sound ticks = LoadSound(kLoopTicks);
    CRecorder recorder(ticks.nRate);
    const float fLevel = 0.25f * std::fabs(*std::max_element(ticks.samples.begin(), ticks.samples.end(),
                                                             [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    // Four passes of the file laid end to end: where the loop's ticks must fall.
    std::vector<float> passes;
    for (int i = 0; i < 4; ++i)
        passes.insert(passes.end(), ticks.samples.begin(), ticks.samples.end());
    const std::vector<size_t> expected = Onsets(passes, ticks.nRate, fLevel);
    ASSERT_GE(expected.size(), 6u);

    const auto start = Clock::now();
    BackendPlaySound(kLoopTicks, kPlayAsyncLoop, 100);
    EXPECT_LT(SecondsSince(start), 0.25) << "a loop returns at once";
    ASSERT_TRUE(WaitFor([&] { return Onsets(recorder.Samples(), ticks.nRate, fLevel).size() > expected.size(); }));
    BackendStopSound();
    ASSERT_TRUE(recorder.WaitForSilence(0.6)) << "still heard after the stop";
    const std::vector<size_t> heard = Onsets(recorder.Stop(), ticks.nRate, fLevel);
    ASSERT_GT(heard.size(), expected.size());
    // Each tick after the one before as in the file. A gap would shift every pass's first tick,
    // three times here; a stutter of a busy machine's recording shifts one tick now and then.
    std::string offBeat;
    for (size_t i = 1; i < expected.size(); ++i) {
        const double dHeard = static_cast<double>(heard[i] - heard[i - 1]) / ticks.nRate;
        const double dExpected = static_cast<double>(expected[i] - expected[i - 1]) / ticks.nRate;
        if (std::fabs(dHeard - dExpected) > 0.003)
            offBeat += " tick " + std::to_string(i) + " after " + std::to_string(dHeard) + " s, not " +
                       std::to_string(dExpected) + ";";
    }
    EXPECT_LE(std::count(offBeat.begin(), offBeat.end(), ';'), 1) << offBeat;
}

// A socket that takes connections and never answers: a server that hangs.
class CMuteServer {
public:
    CMuteServer() : m_path(testing::TempDir() + "mute_pulse_" + std::to_string(getpid()))
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
        unlink(m_path.c_str());
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(m_fd, 4), 0);
    }
    ~CMuteServer()
    {
        close(m_fd);
        unlink(m_path.c_str());
    }
    std::string Address() const { return "unix:" + m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

TEST_F(LinuxSound, WithoutAServerEveryPlayReturnsAtOnceAndSilently)
{
    const CMuteServer mute;
    struct Case {
        const char* pszName;
        std::string server;
        double dFirstSyncBound; // the first synchronous play may wait for the server this long
    };
    const Case aCases[] = {
        {"no server", "unix:" + testing::TempDir() + "no_such_server", 0.25},
        {"a server that never answers", mute.Address(), 2.5},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CChild probe({VANTREL_SOUND_PROBE, "async", "141", "sync", "202", "loop", "142", "sync", "203", "stop", "pause",
                      "sync", "141"},
                     {"PULSE_SERVER=" + c.server}, nullptr);
        for (const char* pszCommand : {"async", "sync", "loop", "sync", "stop", "pause", "sync"}) {
            // A pause longer than the player's wait after a refused connection: a server that
            // took the connection and never answered is not tried again so soon.
            if (!std::strcmp(pszCommand, "pause")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                probe.Signal(SIGUSR1);
            }
            const std::string line = probe.NextLine();
            ASSERT_EQ(line.rfind(pszCommand, 0), 0u) << "no answer to " << pszCommand << ": " << line;
            if (line == "pause")
                continue;
            const double dTook = std::stod(line.substr(line.rfind(' '))) / 1000;
            const bool bFirstSync = line.rfind("sync 202", 0) == 0;
            EXPECT_LT(dTook, bFirstSync ? c.dFirstSyncBound : 0.25) << line;
        }
        EXPECT_EQ(probe.End(0), 0);
        EXPECT_EQ(probe.Errors(), "");
    }
}

// A folder of the test's own (for a sound server's socket), gone with the test.
class CTempFolder {
public:
    explicit CTempFolder(const std::string& name)
        : m_path(testing::TempDir() + name + "_" + std::to_string(getpid()))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directory(m_path);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A sound server of the test's own, with a null sink, in a folder of its own: killed, frozen and
// started again without touching the bench's.
class CPrivateServer {
public:
    explicit CPrivateServer(const std::string& name) : m_folder(name) {}
    std::string Address() const { return "unix:" + m_folder.Path() + "/native"; }
    // Starts it (again, at the same address) and waits until it answers.
    bool Start()
    {
        const std::string& folder = m_folder.Path();
        // NOTE: no session bus: with DISPLAY set, D-Bus starts one for the display, where the
        // bench's server already holds PulseAudio's name, and this server would end at once.
        const std::vector<std::string> args = {
            "/usr/bin/pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "-n",
            "--load=module-null-sink sink_name=private",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder + "/native"};
        m_pServer = std::make_unique<CChild>(
            args,
            std::vector<std::string>{"HOME=" + folder, "XDG_RUNTIME_DIR=" + folder,
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder + "/no-bus"},
            "/dev/null");
        return WaitFor([&] {
            return CChild({"/usr/bin/pactl", "-s", Address(), "info"}, {}, "/dev/null").End(0) == 0;
        });
    }
    void Kill() { m_pServer->End(SIGKILL); }
    // A server that hangs (SIGSTOP) and comes back (SIGCONT).
    void Signal(int nSignal) { m_pServer->Signal(nSignal); }
    // The streams that play into it ("sink-inputs") or record from it ("source-outputs").
    size_t Streams(const char* pszKind = "sink-inputs") const
    {
        CChild list({"/usr/bin/pactl", "-s", Address(), "list", "short", pszKind}, {}, nullptr);
        size_t nCount = 0;
        while (!list.NextLine().empty())
            ++nCount;
        return nCount;
    }

private:
    CTempFolder m_folder;
    std::unique_ptr<CChild> m_pServer;
};

TEST_F(LinuxSound, AServerThatGoesAwayEndsTheSoundAndLaterOnesReturnAtOnce)
{
    // Ended while the probe's melody plays from it, and not started again.
    CPrivateServer server("gone_pulse");
    ASSERT_TRUE(server.Start()) << "the server did not start";
    CChild probe({VANTREL_SOUND_PROBE, "sync", "139", "sync", "202", "sync", "203"},
                 {"PULSE_SERVER=" + server.Address()}, nullptr);
    ASSERT_TRUE(WaitFor([&] { return server.Streams() > 0; })) << "the melody never played";
    server.Kill();
    const auto ended = Clock::now();
    EXPECT_EQ(probe.NextLine().rfind("sync 139", 0), 0u) << "the melody's play did not return";
    EXPECT_LT(SecondsSince(ended), 1.0);
    for (const char* pszLine : {"sync 202", "sync 203"}) {
        const std::string line = probe.NextLine();
        ASSERT_EQ(line.rfind(pszLine, 0), 0u) << line;
        EXPECT_LT(std::stod(line.substr(line.rfind(' '))) / 1000, 0.25) << line;
    }
    EXPECT_EQ(probe.End(0), 0);
    EXPECT_EQ(probe.Errors(), "");
}

// A server that hangs for a while: a loop stopped (or cut) before the server has made its stream
// leaves no stream behind once it has, and a synchronous play does not wait for it much longer
// than its sound would have lasted.
TEST_F(LinuxSound, AStreamEndedWhileBeingMadeLeavesNothingOnTheServer)
{
    CPrivateServer server("slow_pulse");
    ASSERT_TRUE(server.Start()) << "the server did not start";
    // A recorder makes the null sink render in small blocks (s_pKeepLatencyLow): the tic below
    // then ends soon after the sink's first block, not two seconds after it.
    const CChild keeper({"/usr/bin/parec", "-s", server.Address(), "-d", "@DEFAULT_MONITOR@", "--latency-msec=20"}, {},
                        "/dev/null");
    CChild probe({VANTREL_SOUND_PROBE, "async", "141", "pause", "loop", "142", "stop", "async", "141", "async", "135",
                  "stop", "sync", "141", "pause", "sync", "141", "pause"},
                 {"PULSE_SERVER=" + server.Address()}, nullptr);
    ASSERT_TRUE(WaitFor([&] { return server.Streams() > 0; })) << "no first sound: no connection";
    server.Signal(SIGSTOP);
    probe.Signal(SIGUSR1);
    for (const char* pszLine : {"async 141", "pause", "loop 142", "stop", "async 141", "async 135", "stop"}) {
        const std::string line = probe.NextLine();
        EXPECT_EQ(line.rfind(pszLine, 0), 0u) << line;
    }
    // The tic's 0.16 s and the three seconds the player grants a stalled server.
    const std::string stalled = probe.NextLine();
    ASSERT_EQ(stalled.rfind("sync 141", 0), 0u) << "a synchronous play waits for a server that hangs: " << stalled;
    EXPECT_LT(std::stod(stalled.substr(stalled.rfind(' '))) / 1000, 4.0) << stalled;
    server.Signal(SIGCONT);
    probe.Signal(SIGUSR1);
    // The server answers one client's requests in order: by the end of this tic it has made,
    // and been told to end, every stream asked for before.
    EXPECT_EQ(probe.NextLine(), "pause");
    EXPECT_EQ(probe.NextLine().rfind("sync 141", 0), 0u);
    EXPECT_TRUE(WaitFor([&] { return server.Streams() == 0; })) << server.Streams() << " stream(s) left behind";
    probe.Signal(SIGUSR1);
    EXPECT_EQ(probe.End(0), 0);
    EXPECT_EQ(probe.Errors(), "");
}

// An X display of the test's own (Xvfb, with OpenGL) for the hack: no other test's window covers
// the hack's there, and the display's sounds are the test's alone.
class CPrivateDisplay {
public:
    CPrivateDisplay()
        : m_server({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                   {}, nullptr)
    {
        const std::string number = m_server.NextLine();
        m_name = number.empty() ? "" : ":" + number;
    }
    // Ended as it expects, so that it removes its socket and lock file.
    ~CPrivateDisplay() { m_server.End(SIGTERM); }
    const std::string& Name() const { return m_name; }

private:
    CChild m_server;
    std::string m_name; // empty when it did not start
};

// A connection to a display, for looking at the hack's window.
class CDisplay {
public:
    explicit CDisplay(const std::string& name) : m_pDisplay(XOpenDisplay(name.c_str()))
    {
        // A window that goes while it is looked at is not the test's fault.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~CDisplay()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    // Whether a window of the hack's own ("Vantrel") shows its clock in the middle: the model has
    // started, as its Init comes before its first frame (the shell's first frames before it
    // light only a corner).
    bool HackClockShown() const
    {
        Window root = 0, parent = 0;
        Window* pChildren = nullptr;
        unsigned nCount = 0;
        if (!m_pDisplay || !XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &pChildren, &nCount))
            return false;
        bool bShown = false;
        for (unsigned i = 0; i < nCount && !bShown; ++i) {
            char* pszName = nullptr;
            XWindowAttributes attributes = {};
            if (!XFetchName(m_pDisplay, pChildren[i], &pszName))
                continue;
            const bool bHack = !std::strcmp(pszName, "Vantrel");
            XFree(pszName);
            if (!bHack || !XGetWindowAttributes(m_pDisplay, pChildren[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            XImage* pImage = XGetImage(m_pDisplay, pChildren[i], attributes.width / 4, attributes.height / 4,
                                       attributes.width / 2, attributes.height / 2, AllPlanes, ZPixmap);
            for (int y = 0; pImage && y < pImage->height && !bShown; y += 4)
                for (int x = 0; x < pImage->width && !bShown; x += 4)
                    bShown = XGetPixel(pImage, x, y) != 0;
            if (pImage)
                XDestroyImage(pImage);
        }
        if (pChildren)
            XFree(pChildren);
        return bShown;
    }

private:
    Display* m_pDisplay;
};

// Another instance (another monitor's, or a preview) holds the display's sounds when the alarm
// clock starts, so its loop cannot play then: it is heard once that instance has ended.
TEST_F(LinuxSound, AlarmClockLoopIsHeardOnceTheInstanceHoldingTheSoundsEnds)
{
    const CPrivateDisplay privateDisplay;
    ASSERT_NE(privateDisplay.Name(), "") << "Xvfb did not start";
    const CDisplay display(privateDisplay.Name());
    const Sound ticks = LoadSound(kLoopTicks);
    CRecorder recorder(ticks.nRate);
    CChild holder({VANTREL_SOUND_PROBE, "share", privateDisplay.Name(), "pause"}, {}, nullptr);
    ASSERT_EQ(holder.NextLine(), "share 1");
    CChild hack({VANTREL_HACK, "-clock", "2"}, {"DISPLAY=" + privateDisplay.Name()}, nullptr);
    ASSERT_TRUE(WaitFor([&] { return display.HackClockShown(); })) << "the alarm clock never showed";
    EXPECT_FALSE(recorder.Heard()) << "heard while another instance held the sounds";
    holder.End(SIGTERM);
    const auto ended = Clock::now();
    ASSERT_TRUE(WaitFor([&] { return recorder.Heard(); })) << "the loop never played";
    EXPECT_LT(SecondsSince(ended), 1.0) << "heard only that long after the other instance ended";
    ASSERT_TRUE(WaitFor([&] { return recorder.HeardFor(0.6); }));
    EXPECT_EQ(hack.End(SIGTERM), 0);
    EXPECT_EQ(hack.Errors(), "");
    EXPECT_FALSE(FindSound(recorder.Stop(), ticks, recorder.Length(0.25)).empty()) << "what was heard is not the loop";
}

// The sound server killed and started again while each kind of sound plays from it: the next
// one after it is back plays soon and is heard, and no stream stays behind on it.
// NOTE: a new server's null sink renders its first two seconds in one block, which a recorder
// hears only once it has passed: how soon a sound plays is seen in the server's streams, and the
// recording is looked at later.
TEST_F(LinuxSound, EachKindOfSoundComesBackWithARestartedServer)
{
    struct Case {
        const char* pszName;
        std::vector<std::string> args; // what plays, into the test's server
        int nSound;                    // what is heard after the restart
        bool bPrompted;                // a probe that plays its next sound when told to
        size_t nStreams;               // the streams on the server while it goes on
    };
    const Case aCases[] = {
        {"the bird clock's ticks", {VANTREL_HACK, "-clock", "0", "-no-hours", "-no-half-hours"}, kTic, false, 0},
        {"the Westminster clock's ticks",
         {VANTREL_HACK, "-clock", "1", "-no-hours", "-no-half-hours", "-no-quarters"}, kTic, false, 0},
        {"a call, played as the call and chime tasks play", {VANTREL_SOUND_PROBE, "sync", "203", "pause", "sync", "203",
                                                             "pause"},
         kCall, true, 0},
        {"the alarm clock's loop", {VANTREL_HACK, "-clock", "2"}, kLoopTicks, false, 1},
    };
    const CPrivateDisplay display;
    ASSERT_NE(display.Name(), "") << "Xvfb did not start";
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const Sound sound = LoadSound(c.nSound);
        CPrivateServer server("restarted_pulse");
        ASSERT_TRUE(server.Start()) << "the server did not start";
        CChild player(c.args, {"PULSE_SERVER=" + server.Address(), "DISPLAY=" + display.Name()}, nullptr);
        ASSERT_TRUE(WaitFor([&] { return server.Streams() > 0; })) << "nothing played before the restart";
        server.Kill();
        ASSERT_TRUE(server.Start()) << "the server did not start again";
        const auto back = Clock::now();
        CRecorder after(sound.nRate, server.Address(), false);
        ASSERT_TRUE(WaitFor([&] { return server.Streams("source-outputs") > 0; })) << "parec did not connect";
        if (c.bPrompted)
            player.Signal(SIGUSR1);
        ASSERT_TRUE(WaitFor([&] { return server.Streams() > 0; })) << "nothing played after the restart";
        EXPECT_LT(SecondsSince(back), 1.0) << "played only that long after the server was back";
        EXPECT_TRUE(WaitFor([&] { return !FindSound(after.Samples(), sound, after.Length(0.1)).empty(); }))
            << "not heard after the restart";
        EXPECT_TRUE(WaitFor([&] { return server.Streams() == c.nStreams; }))
            << server.Streams() << " stream(s) on the server, not " << c.nStreams;
        EXPECT_EQ(player.End(SIGTERM), c.bPrompted ? SIGTERM : 0);
        EXPECT_EQ(player.Errors(), "");
    }
}

TEST_F(LinuxSound, OneProcessPerDisplayPlaysAndAnotherTakesOver)
{
    const char* pszDisplay = getenv("DISPLAY");
    ASSERT_NE(pszDisplay, nullptr) << "run inside the test bench";
    const Sound door = LoadSound(kDoor);
    const Sound call = LoadSound(kCall);
    CRecorder recorder(door.nRate);
    const size_t nOpening = recorder.Length(0.3);
    CChild first({VANTREL_SOUND_PROBE, "share", pszDisplay, "every", "1000", "202"}, {}, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !FindSound(recorder.Samples(), door, nOpening).empty(); }))
        << "the first process plays nothing";
    // Every half second: were the second process heard, half a call at least would come out
    // whole between its own next call and the first process's next door.
    const size_t nSecondStarted = recorder.Samples().size();
    CChild second({VANTREL_SOUND_PROBE, "share", pszDisplay, "every", "500", "203"}, {}, nullptr);
    ASSERT_EQ(second.NextLine(), "share 0") << "the second process holds the sounds";
    // Two seconds of both: the first's door comes out whole at least once in them.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(second.NextLine(), "") << "the second process asks for no sound";
    first.End(SIGTERM);
    const size_t nFirstEnded = recorder.Samples().size();
    ASSERT_TRUE(WaitFor([&] { return !FindSound(recorder.Samples(), call, nOpening).empty(); }))
        << "the second process never takes over";
    second.End(SIGTERM);
    const std::vector<float> recording = recorder.Stop();
    const std::vector<size_t> doors = FindSound(recording, door, nOpening);
    const std::vector<size_t> calls = FindSound(recording, call, nOpening);
    ASSERT_FALSE(doors.empty());
    ASSERT_FALSE(calls.empty());
    // A sound reaches the recording a few tens of milliseconds after it is played.
    EXPECT_GT(doors.back(), nSecondStarted) << "the first process fell silent beside the second";
    EXPECT_GT(calls.front() + recorder.Length(0.1), nFirstEnded)
        << "the second process played while the first held the sounds";
}

} // namespace
