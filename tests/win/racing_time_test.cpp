// Racing time: each clock's real model in a real OpenGL window, driven through two simulated
// days in a few thousand frames through the local-time seam. The sound seam blocks for a fiftieth
// of each synchronous sound's real length, so that calls and chimes start while others still
// play. The date passes January 25, the hour passes midnight and noon, and the time jumps
// backwards and forwards. Nothing may crash, every task must end and be reaped, the busy flag
// must end clear, and every sequence played must be the one that the call or chime tables give
// for a snapshot that the model held when the task read it.
#include "clocks/ClockMickey.h"
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clocks/bird_calls.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/sound_player.h"
#include "clocks/westminster_chimes.h"
#include "shell/win32/saver_shell.h"
#include "win_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

// Seconds since 1970, read as a local date and time.
__time64_t MakeTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    struct tm fields = {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    fields.tm_sec = nSecond;
    return _mkgmtime64(&fields);
}

LocalTime ToLocalTime(__time64_t nTime)
{
    const struct tm* pFields = _gmtime64(&nTime);
    return {pFields->tm_hour, pFields->tm_min,  pFields->tm_sec,
            pFields->tm_mday, pFields->tm_mon, pFields->tm_year + 1900};
}

std::string Describe(const LocalTime& time)
{
    char sz[32];
    wsprintfA(sz, "%04d-%02d-%02d %02d:%02d:%02d", time.nYear, time.nMonth + 1, time.nDay, time.nHour, time.nMinute,
              time.nSecond);
    return sz;
}

double Now()
{
    LARGE_INTEGER nCounter, nFrequency;
    QueryPerformanceCounter(&nCounter);
    QueryPerformanceFrequency(&nFrequency);
    return static_cast<double>(nCounter.QuadPart) / static_cast<double>(nFrequency.QuadPart);
}

// The simulated time, and every snapshot handed out with the moment it was handed out: the
// model's fields hold the last one from then until the next.
__time64_t s_nSimulated = 0;
std::vector<std::pair<double, LocalTime>> s_snapshots;

bool ReadRacingTime(LocalTime& time)
{
    time = ToLocalTime(s_nSimulated);
    s_snapshots.emplace_back(Now(), time);
    return true;
}

// Every request to the sound player, with the task (the thread) that made it.
struct SoundRequest {
    int nTask;     // 0 for the window thread, else one number per task thread
    double dAt;    // when it was requested
    int nId;
    unsigned nFlags;
};

std::mutex s_soundMutex;
std::vector<SoundRequest> s_sounds;
std::atomic<int> s_nTasksSeen{0};
DWORD s_nWindowThread = 0;

// Real lengths of the sounds in milliseconds; the sink plays a fiftieth of them.
int SoundMilliseconds(int nId)
{
    static const std::map<int, int> s_lengths = {{141, 160},  {135, 280},   {142, 500},  {202, 560},
                                                 {203, 840},  {204, 1110},  {128, 2010}, {139, 15900},
                                                 {140, 3200}, {137, 3900},  {136, 7400}, {138, 10900}};
    const auto found = s_lengths.find(nId);
    return found == s_lengths.end() ? 0 : found->second;
}

int CurrentTask()
{
    // Thread ids may be reused once a thread has gone; thread-local storage is not.
    thread_local int t_nTask = 0;
    if (GetCurrentThreadId() == s_nWindowThread)
        return 0;
    if (t_nTask == 0)
        t_nTask = ++s_nTasksSeen;
    return t_nTask;
}

void ScaledSink(int nId, unsigned nFlags)
{
    {
        std::lock_guard<std::mutex> lock(s_soundMutex);
        s_sounds.push_back({CurrentTask(), Now(), nId, nFlags});
    }
    if (nFlags == kPlaySync)
        Sleep(static_cast<DWORD>(SoundMilliseconds(nId) / 50));
}

// One clock: how to read its busy flag and what its task plays for a snapshot.
struct RacingClock {
    const char* pszName;
    int32_t nClock;
    bool (*pfnBusy)(CClock& clock);
    std::vector<int> (*pfnTaskSounds)(const LocalTime& time);
    std::set<std::pair<int, unsigned>> asyncSounds; // what the window thread may request
    int nLoops;                                     // looped sounds that it requests, all told
};

const RacingClock kRacingClocks[] = {
    {"Vantrel", 0, [](CClock& clock) { return static_cast<CClockVantrel&>(clock).m_bBirdOut.load(); },
     [](const LocalTime& time) {
         const BirdCallSequence calls = BirdCallSounds(time.nMinute, time.nHour, time.nDay, time.nMonth);
         return std::vector<int>(calls.anSounds, calls.anSounds + calls.nCount);
     },
     {{141, kPlayAsync}, {135, kPlayAsync}},
     0},
    {"Westminster", 1, [](CClock& clock) { return static_cast<CClockWestminster&>(clock).m_bChiming.load(); },
     [](const LocalTime& time) {
         const WestminsterChimeSequence chime = WestminsterChimeSounds(time.nMinute, time.nHour);
         return std::vector<int>(chime.anSounds, chime.anSounds + chime.nCount);
     },
     {{141, kPlayAsync}, {135, kPlayAsync}},
     0},
    {"Mickey", 2, [](CClock&) { return false; }, [](const LocalTime&) { return std::vector<int>(); },
     {{142, kPlayAsyncLoop}},
     1},
};

void PrintTo(const RacingClock& clock, std::ostream* pStream) { *pStream << clock.pszName; }

// Where the simulated time goes: within each hour it visits these minutes and seconds, from
// two simulated days before the end; at each jump it leaves for another time and walks on from
// there; at each hold it waits for the tasks that still play, then stays in that minute long
// enough for a task to read it after its pause.
const int kVisits[][2] = {{0, 5},   {6, 40},  {14, 58}, {15, 2},  {22, 30}, {29, 40},
                          {30, 20}, {37, 0},  {44, 30}, {45, 10}, {52, 0},  {59, 50}};

struct Jump {
    __time64_t nAt, nTo;
};

std::vector<__time64_t> RaceSchedule(__time64_t nStart, __time64_t nEnd, const std::vector<Jump>& jumps)
{
    std::vector<__time64_t> times;
    size_t nJump = 0;
    __time64_t nTime = nStart;
    while (nTime < nEnd) {
        const __time64_t nHour = nTime - nTime % 3600;
        __time64_t nNext = nHour + 3600 + kVisits[0][0] * 60 + kVisits[0][1];
        for (const auto& visit : kVisits) {
            if (nHour + visit[0] * 60 + visit[1] > nTime) {
                nNext = nHour + visit[0] * 60 + visit[1];
                break;
            }
        }
        if (nJump < jumps.size() && jumps[nJump].nAt <= nNext) {
            nNext = jumps[nJump].nTo;
            ++nJump;
        }
        times.push_back(nNext);
        nTime = nNext;
    }
    return times;
}

class RacingTimeTest : public ::testing::TestWithParam<RacingClock> {
protected:
    void SetUp() override
    {
        s_nWindowThread = GetCurrentThreadId();
        s_snapshots.clear();
        s_sounds.clear();
        s_nTasksSeen = 0;
        SetLocalTimeSource(ReadRacingTime);
        SetSoundSink(ScaledSink);
    }

    void TearDown() override
    {
        StopChimeTasks();
        delete m_pClock;
        m_pClock = nullptr;
        g_pClock = nullptr;
        m_window.Destroy();
        SetLocalTimeSource(nullptr);
        SetSoundSink(nullptr);
    }

    // The model in a small real window, with every sound on, as the shell starts it.
    void Start(__time64_t nTime)
    {
        ASSERT_TRUE(m_window.Create(kWidth, kHeight));
        s_nSimulated = nTime;
        m_pClock = CreateClock(GetParam().nClock);
        ASSERT_NE(m_pClock, nullptr);
        g_pClock = m_pClock;
        ResizeView(kWidth, kHeight);
        InitGLState();
        m_pClock->m_bBufferKept = 1;
        m_pClock->m_bTicTac = true;
        m_pClock->m_bBellHours = true;
        m_pClock->m_bBellHalfHours = true;
        m_pClock->m_bBellQuarterHours = true;
        m_pClock->Init();
    }

    // One frame as the shell makes it, a little paced; Update first when bUpdate.
    void Frame(bool bUpdate)
    {
        if (bUpdate)
            m_pClock->Update();
        glLoadIdentity();
        m_fSeconds += 0.01f;
        m_pClock->Draw(m_fSeconds);
        glFlush();
        SwapBuffers(m_window.hDC);
        ++m_nFrames;
        Sleep(2);
    }

    // Five frames for each time of the schedule: the time moves at each Update.
    void Race(const std::vector<__time64_t>& times)
    {
        for (__time64_t nTime : times) {
            s_nSimulated = nTime;
            for (int i = 0; i < 5; ++i)
                Frame(i == 0);
        }
    }

    // Lets the tasks that play end while the time stands still, then holds a call minute.
    void Hold(__time64_t nTime)
    {
        for (int i = 0; i < 600 && RunningChimeTasks() > 0; ++i)
            Frame(i % 5 == 0);
        s_nSimulated = nTime - 20; // the minute before, so that the hold is a change of minute
        Frame(true);
        // Longer than the bird's half-second pause, however slow the frames.
        const DWORD nStart = GetTickCount();
        for (int i = 0; GetTickCount() - nStart < 800; ++i) {
            s_nSimulated = nTime + i / 10;
            Frame(i % 5 == 0);
        }
        m_holds.push_back(ToLocalTime(nTime));
    }

    static size_t SoundCount()
    {
        std::lock_guard<std::mutex> lock(s_soundMutex);
        return s_sounds.size();
    }

    // Sounds that tasks requested after the first nFrom requests.
    static size_t TaskSoundsSince(size_t nFrom)
    {
        std::lock_guard<std::mutex> lock(s_soundMutex);
        size_t nCount = 0;
        for (size_t i = nFrom; i < s_sounds.size(); ++i)
            nCount += s_sounds[i].nTask != 0 ? 1 : 0;
        return nCount;
    }

    // The most tasks whose sounds overlapped in time: from a task's first request to the end of
    // its last sound.
    static int MostTasksPlayingAtOnce()
    {
        std::lock_guard<std::mutex> lock(s_soundMutex);
        std::map<int, std::pair<double, double>> spans;
        for (const SoundRequest& request : s_sounds) {
            if (request.nTask == 0)
                continue;
            const double dEnd = request.dAt + SoundMilliseconds(request.nId) / 50000.0;
            auto found = spans.find(request.nTask);
            if (found == spans.end())
                spans[request.nTask] = {request.dAt, dEnd};
            else
                found->second.second = std::max(found->second.second, dEnd);
        }
        std::vector<std::pair<double, int>> edges;
        for (const auto& [nTask, span] : spans) {
            edges.emplace_back(span.first, 1);
            edges.emplace_back(span.second, -1);
        }
        std::sort(edges.begin(), edges.end());
        int nPlaying = 0, nMost = 0;
        for (const auto& edge : edges)
            nMost = std::max(nMost, nPlaying += edge.second);
        return nMost;
    }

    bool WaitForTasks(DWORD nMilliseconds)
    {
        const DWORD nStart = GetTickCount();
        while (RunningChimeTasks() > 0 && GetTickCount() - nStart < nMilliseconds)
            Frame(false);
        return RunningChimeTasks() == 0;
    }

    // The sounds of each task, in order.
    std::map<int, std::vector<SoundRequest>> SoundsByTask()
    {
        std::lock_guard<std::mutex> lock(s_soundMutex);
        std::map<int, std::vector<SoundRequest>> tasks;
        for (const SoundRequest& request : s_sounds)
            tasks[request.nTask].push_back(request);
        return tasks;
    }

    // Snapshots that the model held at some moment between two times.
    static std::vector<LocalTime> SnapshotsHeld(double dFrom, double dTo)
    {
        std::vector<LocalTime> held;
        for (size_t i = 0; i < s_snapshots.size(); ++i) {
            const bool bLaterOne = i + 1 < s_snapshots.size() && s_snapshots[i + 1].first <= dFrom;
            if (!bLaterOne && s_snapshots[i].first <= dTo)
                held.push_back(s_snapshots[i].second);
        }
        return held;
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    GLTestWindow m_window;
    CClock* m_pClock = nullptr;
    float m_fSeconds = 0.0f;
    int m_nFrames = 0;
    std::vector<LocalTime> m_holds;
};

TEST_P(RacingTimeTest, TwoDaysOfCallsAndChimesWithTimeJumps)
{
    const RacingClock& clock = GetParam();
    const __time64_t nStart = MakeTime(2027, 1, 24, 22, 50, 0);
    Start(nStart);
    // Backwards over noon and over midnight, forwards onto a call minute and over hours.
    const std::vector<Jump> jumps = {
        {MakeTime(2027, 1, 25, 4, 6, 40), MakeTime(2027, 1, 25, 9, 30, 0)},
        {MakeTime(2027, 1, 25, 13, 22, 30), MakeTime(2027, 1, 25, 11, 59, 50)},
        {MakeTime(2027, 1, 26, 0, 37, 0), MakeTime(2027, 1, 25, 23, 44, 59)},
        {MakeTime(2027, 1, 26, 15, 37, 0), MakeTime(2027, 1, 26, 14, 30, 40)}, // minute 30 to minute 30
    };
    const std::vector<__time64_t> schedule = RaceSchedule(nStart, MakeTime(2027, 1, 26, 22, 50, 0), jumps);
    // Holds: the hour's count in the evening, midnight and noon on January 25 and after it, a
    // half-hour, and the afternoon of January 25.
    const __time64_t aHolds[] = {MakeTime(2027, 1, 24, 23, 0, 0), MakeTime(2027, 1, 25, 0, 0, 0),
                                 MakeTime(2027, 1, 25, 10, 30, 0), MakeTime(2027, 1, 25, 12, 0, 0),
                                 MakeTime(2027, 1, 25, 15, 0, 0),  MakeTime(2027, 1, 26, 0, 0, 0),
                                 MakeTime(2027, 1, 26, 12, 0, 0),  MakeTime(2027, 1, 26, 13, 0, 0)};
    size_t nHold = 0;
    const size_t nLeg = schedule.size() / (std::size(aHolds) + 1);
    for (size_t nAt = 0; nAt < schedule.size(); nAt += nLeg) {
        const size_t nEnd = std::min(schedule.size(), nAt + nLeg);
        Race(std::vector<__time64_t>(schedule.begin() + nAt, schedule.begin() + nEnd));
        if (nHold < std::size(aHolds))
            Hold(aHolds[nHold++]);
    }

    ASSERT_TRUE(WaitForTasks(20000)) << RunningChimeTasks() << " task(s) still running";
    EXPECT_FALSE(clock.pfnBusy(*m_pClock)) << "busy flag after the last task";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::cout << clock.pszName << ": " << m_nFrames << " frames, " << schedule.size() << " times, "
              << s_nTasksSeen.load() << " tasks that played" << std::endl;

    // Every task played the sequence for a snapshot that the model held just before its first
    // sound: the task reads the snapshot right before it starts playing.
    std::set<std::vector<int>> played;
    int nLoops = 0;
    for (const auto& [nTask, requests] : SoundsByTask()) {
        if (nTask == 0) {
            for (const SoundRequest& request : requests) {
                EXPECT_TRUE(clock.asyncSounds.count({request.nId, request.nFlags}))
                    << "window thread played " << request.nId << " with flags " << std::hex << request.nFlags;
                nLoops += request.nFlags == kPlayAsyncLoop ? 1 : 0;
            }
            continue;
        }
        std::vector<int> sequence;
        for (const SoundRequest& request : requests) {
            EXPECT_EQ(request.nFlags, kPlaySync) << "task " << nTask << " sound " << request.nId;
            sequence.push_back(request.nId);
        }
        bool bMatched = false;
        std::ostringstream candidates;
        for (const LocalTime& time : SnapshotsHeld(requests.front().dAt - 0.15, requests.front().dAt)) {
            bMatched = bMatched || clock.pfnTaskSounds(time) == sequence;
            candidates << " " << Describe(time);
        }
        std::ostringstream heard;
        for (int nId : sequence)
            heard << nId << " ";
        EXPECT_TRUE(bMatched) << "task " << nTask << " played " << heard.str() << "; held:" << candidates.str();
        played.insert(sequence);
    }
    EXPECT_EQ(nLoops, clock.nLoops) << "looped sounds";
    const int nMostAtOnce = MostTasksPlayingAtOnce();
    std::cout << clock.pszName << ": at most " << nMostAtOnce << " tasks playing at once" << std::endl;
    if (!clock.pfnTaskSounds(ToLocalTime(MakeTime(2027, 1, 25, 12, 0, 0))).empty()) {
        EXPECT_GE(nMostAtOnce, 2) << "no call or chime started while another played";
    }
    // Each hold let a task read its minute: its sequence is among those played.
    for (const LocalTime& time : m_holds) {
        const std::vector<int> expected = clock.pfnTaskSounds(time);
        if (!expected.empty()) {
            EXPECT_TRUE(played.count(expected)) << "nothing played the sequence of " << Describe(time);
        }
    }
}

// The clocks that call or chime.
class RacingTaskTest : public RacingTimeTest {};

TEST_P(RacingTaskTest, StoppingInTheMiddleOfASoundEndsEveryTask)
{
    const RacingClock& clock = GetParam();
    Start(MakeTime(2027, 1, 25, 11, 59, 50));
    for (int nRound = 0; nRound < 3; ++nRound) {
        // Noon, then a jump back to just before it and noon again: two tasks at once.
        const size_t nBefore = SoundCount();
        for (const __time64_t nTime : {MakeTime(2027, 1, 25, 11, 59, 55), MakeTime(2027, 1, 25, 12, 0, 0),
                                       MakeTime(2027, 1, 25, 11, 59, 58), MakeTime(2027, 1, 25, 12, 0, 1)}) {
            s_nSimulated = nTime;
            Frame(true);
        }
        // Stop as soon as a task has started its first sound.
        const DWORD nStart = GetTickCount();
        while (TaskSoundsSince(nBefore) == 0 && GetTickCount() - nStart < 3000)
            Frame(false);
        ASSERT_GT(TaskSoundsSince(nBefore), 0u) << "round " << nRound << ": no task started to play";
        StopChimeTasks();
        EXPECT_EQ(RunningChimeTasks(), 0) << "round " << nRound;
        EXPECT_FALSE(clock.pfnBusy(*m_pClock)) << "round " << nRound;
        const size_t nAfterStop = SoundCount();
        for (int i = 0; i < 30; ++i)
            Frame(false);
        EXPECT_EQ(TaskSoundsSince(nAfterStop), 0u) << "round " << nRound << ": a task played after the stop";
    }
}

std::string ClockName(const ::testing::TestParamInfo<RacingClock>& info) { return info.param.pszName; }

INSTANTIATE_TEST_SUITE_P(Clocks, RacingTimeTest, ::testing::ValuesIn(kRacingClocks), ClockName);
INSTANTIATE_TEST_SUITE_P(Clocks, RacingTaskTest, ::testing::Values(kRacingClocks[0], kRacingClocks[1]), ClockName);

} // namespace
