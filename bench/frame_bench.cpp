// Frame-cost benchmark of the three clocks, run under Wine on a virtual screen.
//
// Everything measured is the saver's own code: the shell's context and view set-up, the buffer
// probe and DrawFrame, the real models (CClockVantrel, CClockWestminster, CClockMickey) with
// their textures loaded through LoadPngTexture's temporary-file path, and the real redraw cycle.
// The local time is fixed and the sound player is replaced by a counter, so the run is silent
// and every frame shows the same hands.
//
// A frame is timed with the performance counter from before the drawing to after glFinish that
// follows SwapBuffers, so the rasterisation that the renderer defers to the flush and the swap's
// copy to the window are both counted. Each round draws one frame of every kind (each model in
// each redraw state, the same OpenGL commands issued bare, a bare swap, an empty frame and a few
// components of the bird clock's frames) in a shuffled order, so that drift of the machine
// reaches all kinds alike.
#include "assets/png_decode.h"
#include "assets/png_texture.h"
#include "bench/bench_clock.h"
#include "bench/bench_stats.h"
#include "clocks/ClockMickey.h"
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clocks/chime_tasks.h"
#include "clocks/hand_angles.h"
#include "clocks/local_time.h"
#include "clocks/redraw_cycle.h"
#include "clocks/sound_player.h"
#include "clocks/tick_detector.h"
#include "shell/frame_logic.h"
#include "shell/saver_shell.h"

#include <windows.h>
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#ifndef GL_CLAMP
#define GL_CLAMP 0x2900
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Options

struct Options {
    int nFrames = 200;      // measured rounds of the interleaved frame run
    int nWarmup = 20;       // rounds drawn first and thrown away
    int nInitReps = 30;     // Init on fresh models
    int nLoadReps = 30;     // loads of each image
    int nStartupReps = 6;   // saver windows created; the first one is the process's first
    int nCycleFrames = 1021; // frames of the real cycle (five full redraws when the buffer is kept)
    std::string csvPath;    // raw samples, one per line, when given
    bool bExplore = true;   // also measure the case list with its textures' state varied
    bool bCatalogue = false; // the clocks take the catalogue's pictures whatever the screen's size
    // Each clock's reference is the same model with the catalogue's pictures instead of its bare
    // commands: the larger pictures' cost against the catalogue's, frame by frame in one run.
    bool bAgainstCatalogue = false;
};

void PrintUsage()
{
    std::printf("usage: frame_bench [--frames N] [--warmup N] [--init-reps N] [--load-reps N]\n"
                "                   [--startup-reps N] [--cycle-frames N] [--csv FILE] [--no-explore] [--quick]\n"
                "                   [--catalogue | --against-catalogue]\n");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        }
        auto next = [&](int& nValue) {
            if (i + 1 >= argc)
                return false;
            nValue = std::atoi(argv[++i]);
            return nValue > 0;
        };
        bool bOk = true;
        if (arg == "--frames")
            bOk = next(options.nFrames);
        else if (arg == "--warmup")
            bOk = next(options.nWarmup);
        else if (arg == "--init-reps")
            bOk = next(options.nInitReps);
        else if (arg == "--load-reps")
            bOk = next(options.nLoadReps);
        else if (arg == "--startup-reps")
            bOk = next(options.nStartupReps);
        else if (arg == "--cycle-frames")
            bOk = next(options.nCycleFrames);
        else if (arg == "--no-explore")
            options.bExplore = false;
        else if (arg == "--csv" && i + 1 < argc)
            options.csvPath = argv[++i];
        else if (arg == "--catalogue")
            options.bCatalogue = true;
        else if (arg == "--against-catalogue")
            options.bAgainstCatalogue = true;
        else if (arg == "--quick") {
            options.nFrames = 20;
            options.nWarmup = 3;
            options.nInitReps = 3;
            options.nLoadReps = 3;
            options.nStartupReps = 2;
            options.nCycleFrames = 300;
            options.bExplore = false;
        } else
            bOk = false;
        if (!bOk) {
            PrintUsage();
            return false;
        }
    }
    if (options.bCatalogue && options.bAgainstCatalogue) {
        PrintUsage();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Time, sound and raw samples

// The shell's failure boxes go to the console: nobody is there to close them.
int WINAPI ReportBox(HWND, LPCSTR pszText, LPCSTR pszCaption, UINT)
{
    std::fprintf(stderr, "frame_bench: message box \"%s\": %s\n", pszCaption, pszText);
    return IDOK;
}

int g_nSoundRequests = 0;
void CountSound(int, unsigned) { ++g_nSoundRequests; }

struct RawSample {
    std::string kind;
    int nRound;
    double dMs;
};
std::vector<RawSample> g_raw;

void Record(const std::string& kind, int nRound, double dMs) { g_raw.push_back({kind, nRound, dMs}); }

void PumpPending()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_CLOSE)
            continue; // the saver closes itself on focus changes; nothing here is input
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// ---------------------------------------------------------------------------------------------
// Window creation to the first frame, through the saver's own window procedure

const char kSaverClass[] = "VantrelBenchSaver";
const char kPlainClass[] = "VantrelBenchWindow";

bool RegisterClasses()
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ScreenSaverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kSaverClass;
    if (!RegisterClassA(&windowClass))
        return false;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kPlainClass;
    return RegisterClassA(&windowClass) != 0;
}

struct StartupSample {
    double dCreate = 0.0;    // CreateWindowExA: WM_CREATE with settings, model, context, view, timer
    double dProbeTick = 0.0; // the first tick: the buffer probe
    double dInitTick = 0.0;  // the second tick: settings and Init
    double dFrameTick = 0.0; // the third tick: the first frame, with glFinish after its swap
    double dTotal = 0.0;     // CreateWindowExA called to the first frame finished
};

bool RunStartup(int nWidth, int nHeight, StartupSample& sample)
{
    g_nCounterNow = 0;
    const double dStart = NowMs();
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, kSaverClass, "Vantrel", WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    sample.dCreate = NowMs() - dStart;
    if (!hWnd)
        return false;
    bool bDrawn = false;
    while (!bDrawn && NowMs() - dStart < 15000.0) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_CLOSE)
            continue;
        const bool bTick = message.message == WM_TIMER && message.hwnd == hWnd;
        const int32_t nPhase = g_nStartupPhase;
        const double dBefore = NowMs();
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (!bTick)
            continue;
        if (nPhase == 0 && g_nStartupPhase == 1) {
            sample.dProbeTick = NowMs() - dBefore;
        } else if (nPhase == 1 && g_nStartupPhase == 2) {
            sample.dInitTick = NowMs() - dBefore;
        } else if (nPhase == 2 && g_nCounterNow != 0) {
            glFinish();
            const double dAfter = NowMs();
            sample.dFrameTick = dAfter - dBefore;
            sample.dTotal = dAfter - dStart;
            bDrawn = true;
        }
    }
    DestroyWindow(hWnd);
    PumpPending();
    return bDrawn;
}

// ---------------------------------------------------------------------------------------------
// Images

struct Image {
    uint16_t nId;
    int nMode;
    const char* pszClock;
    const char* pszName;
};

// In the order in which each clock's Init loads them: the banner first, then the bird clock's
// seven, the Westminster clock's four and the alarm clock's four.
const Image kImages[] = {
    {106, PNG_SOLID, "all", "banner"},          {100, PNG_SOLID, "bird", "case"},
    {101, PNG_ALPHA, "bird", "bird"},           {102, PNG_ALPHA, "bird", "pendulum"},
    {103, PNG_ALPHA, "bird", "minute hand"},    {104, PNG_ALPHA, "bird", "hour hand"},
    {105, PNG_ALPHA, "bird", "cap"},            {107, PNG_SOLID, "bird", "mask"},
    {134, PNG_SOLID, "Westminster", "case"},    {131, PNG_SOLID, "Westminster", "bob"},
    {132, PNG_ALPHA, "Westminster", "hands"},   {133, PNG_ALPHA, "Westminster", "mask"},
    {147, PNG_SOLID, "alarm", "clock"},         {145, PNG_ALPHA, "alarm", "short arm"},
    {146, PNG_ALPHA, "alarm", "long arm"},      {144, PNG_ALPHA, "alarm", "head"},
    // At 4 times the size, as a 1920 by 1080 view loads them.
    {2106, PNG_SOLID, "all", "banner 4x"},      {2100, PNG_SOLID, "bird", "case 4x"},
    {2101, PNG_ALPHA, "bird", "bird 4x"},       {2102, PNG_ALPHA, "bird", "pendulum 4x"},
    {2103, PNG_ALPHA, "bird", "minute 4x"},     {2104, PNG_ALPHA, "bird", "hour 4x"},
    {2107, PNG_SOLID, "bird", "mask 4x"},       {2134, PNG_SOLID, "Westminster", "case 4x"},
    {2131, PNG_SOLID, "Westminster", "bob 4x"}, {2132, PNG_ALPHA, "Westminster", "hands 4x"},
    {2133, PNG_ALPHA, "Westminster", "mask 4x"}, {2147, PNG_SOLID, "alarm", "clock 4x"},
    {2145, PNG_ALPHA, "alarm", "short 4x"},     {2146, PNG_ALPHA, "alarm", "long 4x"},
    {2144, PNG_ALPHA, "alarm", "head 4x"},
};

struct ImageResult {
    DWORD nBytes = 0;
    int nWidth = 0, nHeight = 0, nComponents = 0;
    std::vector<double> load;   // LoadPngTexture, glFinish included
    std::vector<double> decode; // pngBindF on a stream that already holds the image
    std::vector<double> texels; // DecodePngTexture alone on that stream: decoding without the upload
};

// A short-lived stream holding the image's bytes, as LoadPngTexture makes it; null on failure.
FILE* OpenImageStream(uint16_t nId, DWORD& nBytes)
{
    HRSRC hResource = FindResourceA(nullptr, MAKEINTRESOURCEA(nId), "PNG");
    HGLOBAL hData = hResource ? LoadResource(nullptr, hResource) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (!pData)
        return nullptr;
    nBytes = SizeofResource(nullptr, hResource);
    char szDirectory[MAX_PATH + 1];
    char szName[MAX_PATH + 1];
    if (!GetTempPathA(sizeof szDirectory, szDirectory) || !GetTempFileNameA(szDirectory, "vbn", 0, szName))
        return nullptr;
    FILE* pFile = std::fopen(szName, "w+bTD");
    if (!pFile)
        return nullptr;
    std::fwrite(pData, 1, nBytes, pFile);
    return pFile;
}

void MeasureImages(int nReps, std::vector<ImageResult>& results)
{
    results.assign(std::size(kImages), ImageResult());
    std::vector<FILE*> streams(std::size(kImages), nullptr);
    for (size_t i = 0; i < std::size(kImages); ++i)
        streams[i] = OpenImageStream(kImages[i].nId, results[i].nBytes);
    for (int nRep = 0; nRep < nReps; ++nRep) {
        for (size_t i = 0; i < std::size(kImages); ++i) {
            const Image& image = kImages[i];
            ImageResult& result = results[i];
            double dStart = NowMs();
            GLuint nName = LoadPngTexture(image.nId, image.nMode);
            glFinish();
            result.load.push_back(NowMs() - dStart);
            if (nRep == 0 && nName) {
                GLint nFormat = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &result.nWidth);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &result.nHeight);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &nFormat);
                result.nComponents = nFormat == GL_RGBA || nFormat == GL_RGBA8 || nFormat == 4 ? 4 : 3;
            }
            glDeleteTextures(1, &nName);
            if (!streams[i])
                continue;
            std::rewind(streams[i]);
            pngSetStandardOrientation(1);
            dStart = NowMs();
            nName = pngBindF(streams[i], 0, image.nMode, nullptr, GL_CLAMP, GL_LINEAR, GL_LINEAR);
            glFinish();
            result.decode.push_back(NowMs() - dStart);
            glDeleteTextures(1, &nName);
            std::rewind(streams[i]);
            GLint nMaxSize = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
            TextureImage texture;
            dStart = NowMs();
            DecodePngTexture(streams[i], image.nMode == PNG_ALPHA, true, nMaxSize, texture);
            result.texels.push_back(NowMs() - dStart);
        }
    }
    for (FILE* pFile : streams)
        if (pFile)
            std::fclose(pFile);
}

// ---------------------------------------------------------------------------------------------
// Frames

constexpr int kStateCount = 5;
const char* const kStateNames[kStateCount] = {"kRedrawFull", "kRedrawFullBack", "kRedrawHands", "kRedrawHandsBack",
                                              "kRedrawSwing"};

// One clock under measurement: the real model, initialised in the benchmark's window, and what
// the benchmark needs to set its redraw state and to issue its commands bare.
struct ClockBench {
    const char* pszName = ""; // for the report
    const char* pszKey = "";  // for the raw samples
    CClock* pClock = nullptr;
    int32_t* pRedrawState = nullptr;  // the model's m_nRedrawState
    uint32_t* pRedrawCount = nullptr; // the model's redraw counter
    const RedrawBoxes* pBoxes = nullptr;
    uint32_t nListBase = 0;
    double dHourAngle = 0.0, dMinuteAngle = 0.0; // from the fixed time
    void (*pfnDrawBare)(const ClockBench& clock, int nState, float fSeconds) = nullptr;
    CClock* pCatalogue = nullptr; // with --against-catalogue, the reference: the model with the catalogue's pictures
};

enum ClockIndex { kBird, kWestminster, kAlarm, kClockCount };

// Frame kinds of one round: for each clock the model in each state, then the same commands
// issued bare; then a few frames common to all and components of the bird clock's frames.
constexpr int kKindsPerClock = 2 * kStateCount;
enum Kind : int {
    kSwapOnly = kClockCount * kKindsPerClock, // a bare frame: the swap alone
    kEmptyFrame,                              // an empty frame: full clear and swap
    // Components of the bird clock's frames, to see where their time goes.
    kClearSwingBox, // clear of the swing box and swap
    kCaseOnly,      // full clear, the masked case list, swap
    kFullNoSwap,    // the full redraw's commands with glFinish and no swap
    kSwingNoSwap,   // the swing frame's commands with glFinish and no swap
    kKindCount
};

int ModelKind(int nClock, int nState) { return nClock * kKindsPerClock + nState; }
int BareKind(int nClock, int nState) { return nClock * kKindsPerClock + kStateCount + nState; }

struct Scene {
    std::array<ClockBench, kClockCount> clocks;
    int nWidth = 0, nHeight = 0;
};

// The scissor box in force while a state is drawn (off for the full redraws).
void SetScissorFor(const Scene& scene, const ClockBench& clock, int nState)
{
    if (nState == kRedrawFull || nState == kRedrawFullBack) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ScissorBox& box = nState == kRedrawSwing ? clock.pBoxes->swing : clock.pBoxes->hands;
    const ScissorBox pixels = BoxToPixels(box, scene.nWidth, scene.nHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.nX, pixels.nY, pixels.nWidth, pixels.nHeight);
}

// The elapsed seconds as the shell gives them to Draw.
float ElapsedNow()
{
    LARGE_INTEGER nCounter;
    QueryPerformanceCounter(&nCounter);
    return ElapsedSeconds(nCounter.QuadPart, g_nCounterStart, g_fSecondsPerCount);
}

// Each model's OpenGL commands for a state, issued directly: its lists, its matrices, nothing else.
// The list numbers, pivots and amplitudes are the models' own (their headers), and the check
// before the measurement (CheckBareFrames) compares every state's pixels with the model's.
void DrawBareBird(const ClockBench& clock, int nState, float fSeconds)
{
    using Bird = CClockVantrel;
    const GLuint nBase = clock.nListBase;
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(Bird::kPendulumX, Bird::kPendulumY, 0.0f);
    glRotated(Bird::kPendulumDegrees * PendulumSwing(fSeconds), 0.0, 0.0, 1.0);
    glCallList(nBase + Bird::kListPendulum);
    glPopMatrix();
    glCallList(nBase + Bird::kListCase);
    if (nState == kRedrawFull || nState == kRedrawFullBack)
        glCallList(clock.pClock->m_nBannerList);
    if (nState == kRedrawSwing)
        return;
    glPushMatrix();
    glTranslatef(Bird::kHands.fHourX, Bird::kHands.fHourY, 0.0f);
    glRotated(clock.dHourAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Bird::kHands.nHourList);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(Bird::kHands.fMinuteX, Bird::kHands.fMinuteY, 0.0f);
    glRotated(clock.dMinuteAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Bird::kHands.nMinuteList);
    glPopMatrix();
    glCallList(nBase + Bird::kListCap);
}

void DrawBareWestminster(const ClockBench& clock, int nState, float fSeconds)
{
    using Westminster = CClockWestminster;
    const GLuint nBase = clock.nListBase;
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(Westminster::kPendulumX, Westminster::kPendulumY, 0.0f);
    const float fSwing = PendulumSwing(fSeconds);
    glRotated(Westminster::kPendulumDegrees * fSwing, 0.0, 0.0, 1.0);
    glCallList(nBase + Westminster::kListRod);
    // The reflection's shift on the texture matrix around the bob's list.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(Westminster::kReflectionShift * fSwing, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glCallList(nBase + Westminster::kListBob);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glCallList(nBase + Westminster::kListCase);
    if (nState == kRedrawFull || nState == kRedrawFullBack)
        glCallList(clock.pClock->m_nBannerList);
    if (nState == kRedrawSwing)
        return;
    glPushMatrix();
    glTranslatef(Westminster::kHands.fHourX, Westminster::kHands.fHourY, 0.0f);
    glRotated(clock.dHourAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Westminster::kHands.nHourList);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(Westminster::kHands.fMinuteX, Westminster::kHands.fMinuteY, 0.0f);
    glRotated(clock.dMinuteAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Westminster::kHands.nMinuteList);
    glPopMatrix();
}

// The alarm clock issues the same commands in every state; only the scissor box differs.
void DrawBareAlarm(const ClockBench& clock, int, float fSeconds)
{
    using Alarm = CClockMickey;
    const GLuint nBase = clock.nListBase;
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(Alarm::kClockX, Alarm::kClockY, 0.0f);
    glCallList(nBase + Alarm::kListClock);
    glPushMatrix();
    glTranslatef(Alarm::kHeadX, Alarm::kHeadY, 0.0f);
    glRotated(HeadAngle(FractionOf(fSeconds)), 0.0, 0.0, 1.0);
    glCallList(nBase + Alarm::kListHead);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(Alarm::kHands.fHourX, Alarm::kHands.fHourY, 0.0f);
    glRotated(clock.dHourAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Alarm::kHands.nHourList);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(Alarm::kHands.fMinuteX, Alarm::kHands.fMinuteY, 0.0f);
    glRotated(clock.dMinuteAngle, 0.0, 0.0, 1.0);
    glCallList(nBase + Alarm::kHands.nMinuteList);
    glPopMatrix();
    glPopMatrix();
}

struct FrameTime {
    double dTotal; // drawing, flush, swap and glFinish
    double dIssue; // until the drawing calls have returned
};

FrameTime DrawOneFrame(const Scene& scene, int nKind)
{
    const ClockBench& bird = scene.clocks[kBird];
    const ClockBench* pClock = nullptr;
    int nState = 0;
    bool bModel = false;
    if (nKind < kSwapOnly) {
        pClock = &scene.clocks[nKind / kKindsPerClock];
        nState = nKind % kKindsPerClock % kStateCount;
        bModel = nKind % kKindsPerClock < kStateCount;
        SetScissorFor(scene, *pClock, nState);
        if (bModel) {
            *pClock->pRedrawState = nState;
            g_pClock = pClock->pClock;
        } else if (pClock->pCatalogue) {
            // The reference is a model too, drawn the same way.
            pClock->pCatalogue->m_nRedrawState = nState;
            g_pClock = pClock->pCatalogue;
            bModel = true;
        }
    } else if (nKind == kClearSwingBox || nKind == kSwingNoSwap) {
        SetScissorFor(scene, bird, kRedrawSwing);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const double dStart = NowMs();
    if (bModel) {
        DrawFrame();
    } else if (pClock) {
        pClock->pfnDrawBare(*pClock, nState, ElapsedNow());
    } else if (nKind == kEmptyFrame || nKind == kClearSwingBox) {
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (nKind == kCaseOnly) {
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(bird.nListBase + CClockVantrel::kListCase);
    } else if (nKind == kFullNoSwap) {
        DrawBareBird(bird, kRedrawFull, ElapsedNow());
    } else if (nKind == kSwingNoSwap) {
        DrawBareBird(bird, kRedrawSwing, ElapsedNow());
    }
    const double dIssued = NowMs();
    if (nKind == kFullNoSwap || nKind == kSwingNoSwap) {
        glFinish();
    } else {
        if (nKind != kSwapOnly)
            glFlush();
        SwapBuffers(g_hDC);
        glFinish();
    }
    const double dEnd = NowMs();
    return {dEnd - dStart, dIssued - dStart};
}

const char* const kComponentNames[] = {
    "swap alone (bare frame)",           "full clear + swap (empty frame)", "swing-box clear + swap",
    "full clear + case list + swap",     "full redraw commands, no swap",   "swing commands, no swap",
};

std::string KindName(const Scene& scene, int nKind)
{
    static const char* const s_apszCsvNames[] = {"swap", "clear+swap", "swingclear+swap", "case+swap",
                                                 "full-noswap", "swing-noswap"};
    if (nKind < kSwapOnly) {
        const int nClock = nKind / kKindsPerClock;
        const bool bModel = nKind % kKindsPerClock < kStateCount;
        const char* pszReference = scene.clocks[nClock].pCatalogue ? "catalogue." : "bare.";
        return std::string(bModel ? "model." : pszReference) + scene.clocks[nClock].pszKey + "." +
               kStateNames[nKind % kKindsPerClock % kStateCount];
    }
    return s_apszCsvNames[nKind - kSwapOnly];
}

struct FrameResults {
    std::array<std::vector<double>, kKindCount> total;
    std::array<std::vector<double>, kKindCount> issue;
};

void MeasureFrames(const Scene& scene, const Options& options, FrameResults& results)
{
    std::mt19937 random(20260116u);
    std::array<int, kKindCount> order;
    for (int i = 0; i < kKindCount; ++i)
        order[i] = i;
    for (int nRound = -options.nWarmup; nRound < options.nFrames; ++nRound) {
        std::shuffle(order.begin(), order.end(), random);
        for (int nKind : order) {
            const FrameTime time = DrawOneFrame(scene, nKind);
            if (nRound < 0)
                continue;
            results.total[nKind].push_back(time.dTotal);
            results.issue[nKind].push_back(time.dIssue);
            Record(KindName(scene, nKind), nRound, time.dTotal);
        }
        PumpPending();
    }
}

// The real cycle: Update on every fifth frame as the shell calls it, frames bucketed by the
// state in which they were drawn.
struct CycleResults {
    std::array<std::vector<double>, kStateCount> byState;
    double dTotalMs = 0.0;
    int nFrames = 0;
};

void MeasureCycle(const ClockBench& clock, int nFrames, CycleResults& results)
{
    g_pClock = clock.pClock;
    *clock.pRedrawState = kRedrawFull;
    glDisable(GL_SCISSOR_TEST);
    *clock.pRedrawCount = 0;
    g_nFramesSinceUpdate = 0;
    for (int i = 0; i < nFrames; ++i) {
        const double dStart = NowMs();
        if (CountFrameForUpdate(g_nFramesSinceUpdate))
            clock.pClock->Update();
        const int nState = *clock.pRedrawState;
        DrawFrame();
        glFlush();
        SwapBuffers(g_hDC);
        glFinish();
        const double dMs = NowMs() - dStart;
        if (nState >= 0 && nState < kStateCount)
            results.byState[nState].push_back(dMs);
        results.dTotalMs += dMs;
        Record(std::string("cycle.") + clock.pszKey + "." +
                   (nState >= 0 && nState < kStateCount ? kStateNames[nState] : "?"),
               i, dMs);
        if (i % 16 == 15)
            PumpPending();
    }
    results.nFrames = nFrames;
}

// Init on fresh models of one class, their textures and lists deleted after each.
std::vector<GLuint> TexturesOf(const CClockVantrel& model)
{
    return {model.m_nCaseTexture,       model.m_nMaskTexture,     model.m_nBirdTexture, model.m_nPendulumTexture,
            model.m_nMinuteHandTexture, model.m_nHourHandTexture, model.m_nCapTexture};
}
std::vector<GLuint> TexturesOf(const CClockWestminster& model)
{
    return {model.m_nCaseTexture, model.m_nBobTexture, model.m_nHandTexture, model.m_nMaskTexture};
}
std::vector<GLuint> TexturesOf(const CClockMickey& model)
{
    return {model.m_nClockTexture, model.m_nHourHandTexture, model.m_nMinuteHandTexture, model.m_nHeadTexture};
}

unsigned int NoLargerPicture(uint16_t, int) { return 0u; }

// Init with the catalogue's pictures whatever the view's size.
void InitWithCatalogue(CClock& model)
{
    unsigned int (*const pfnLoadLarger)(uint16_t, int) = g_pfnLoadLargerPicture;
    g_pfnLoadLargerPicture = NoLargerPicture;
    model.Init();
    g_pfnLoadLargerPicture = pfnLoadLarger;
}

// Init on fresh models; with bAlsoCatalogue each is followed by one with the catalogue's pictures
// (into pCatalogueInits), so that both see the same machine.
template <class Model>
std::vector<double> MeasureInit(int nReps, int nWidth, int nHeight, int nLists, const char* pszKey,
                                std::vector<double>* pCatalogueInits = nullptr)
{
    std::vector<double> inits;
    for (int i = 0; i < nReps; ++i) {
        for (int nPass = 0; nPass < (pCatalogueInits ? 2 : 1); ++nPass) {
            Model model;
            model.m_nViewWidth = nWidth;
            model.m_nViewHeight = nHeight;
            model.m_bTicTac = true;
            const double dStart = NowMs();
            if (nPass == 0)
                model.Init();
            else
                InitWithCatalogue(model);
            glFinish();
            std::vector<double>& samples = nPass == 0 ? inits : *pCatalogueInits;
            samples.push_back(NowMs() - dStart);
            Record(std::string(nPass == 0 ? "init." : "init-catalogue.") + pszKey, i, samples.back());
            const std::vector<GLuint> textures = TexturesOf(model);
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
            glDeleteLists(model.m_nListBase, nLists);
            glDeleteLists(model.m_nBannerList, 1);
        }
    }
    return inits;
}

// What the masked case's cost depends on: the same case list drawn full-window with the two
// textures' wrap mode, filter or texel format changed for the measurement and restored after.
struct CaseVariant {
    const char* pszName;
    GLint nWrap;
    GLint nFilter;
    GLint nInternalFormat; // 0: as loaded
};

const CaseVariant kCaseVariants[] = {
    {"as loaded: GL_CLAMP, GL_LINEAR, RGB", GL_CLAMP, GL_LINEAR, 0},
    {"GL_CLAMP_TO_EDGE, GL_LINEAR, RGB", 0x812F, GL_LINEAR, 0},
    {"GL_CLAMP, GL_NEAREST, RGB", GL_CLAMP, GL_NEAREST, 0},
    {"GL_CLAMP, GL_LINEAR, RGBA8", GL_CLAMP, GL_LINEAR, GL_RGBA8},
    {"GL_CLAMP_TO_EDGE, GL_LINEAR, RGBA8", 0x812F, GL_LINEAR, GL_RGBA8},
    {"GL_CLAMP_TO_EDGE, GL_NEAREST, RGBA8", 0x812F, GL_NEAREST, GL_RGBA8},
};

void SetCaseTextures(const CClockVantrel& clock, const CaseVariant& variant, const std::vector<uint8_t>* pTexels)
{
    const GLuint anNames[] = {clock.m_nCaseTexture, clock.m_nMaskTexture};
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, anNames[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, variant.nWrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, variant.nWrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, variant.nFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, variant.nFilter);
        GLint nWidth = 0, nHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLint nFormat = variant.nInternalFormat ? variant.nInternalFormat : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, nFormat, nWidth, nHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, pTexels[i].data());
        glPopClientAttrib();
    }
}

void MeasureCaseVariants(const CClockVantrel& clock, int nRounds, std::vector<std::vector<double>>& results)
{
    // The texels as loaded, to upload again in each format.
    std::vector<uint8_t> aTexels[2];
    const GLuint anNames[] = {clock.m_nCaseTexture, clock.m_nMaskTexture};
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, anNames[i]);
        GLint nWidth = 0, nHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
        aTexels[i].resize(static_cast<size_t>(nWidth) * nHeight * 3);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, aTexels[i].data());
        glPopClientAttrib();
    }
    results.assign(std::size(kCaseVariants), std::vector<double>());
    glDisable(GL_SCISSOR_TEST);
    for (int nRound = -3; nRound < nRounds; ++nRound) {
        for (size_t v = 0; v < std::size(kCaseVariants); ++v) {
            SetCaseTextures(clock, kCaseVariants[v], aTexels);
            glFinish();
            const double dStart = NowMs();
            glLoadIdentity();
            glClear(GL_COLOR_BUFFER_BIT);
            glCallList(clock.m_nListBase + CClockVantrel::kListCase);
            glFlush();
            SwapBuffers(g_hDC);
            glFinish();
            if (nRound >= 0)
                results[v].push_back(NowMs() - dStart);
        }
        PumpPending();
    }
    SetCaseTextures(clock, kCaseVariants[0], aTexels);
}

// The back buffer's pixels, RGB.
std::vector<uint8_t> ReadBackBuffer(int nWidth, int nHeight)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(nWidth) * nHeight * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, nWidth, nHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    return pixels;
}

// Share of the window's pixels that the last drawn frame lit, read from the back buffer.
double LitShare(int nWidth, int nHeight)
{
    const std::vector<uint8_t> pixels = ReadBackBuffer(nWidth, nHeight);
    size_t nLit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        nLit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) > 8;
    return static_cast<double>(nLit) / (static_cast<double>(nWidth) * nHeight);
}

// Pixels in which a clock's bare reference and its model differ, each drawn in one redraw state at
// the same elapsed time over a cleared window: none while the bare reference issues the model's
// commands, so that it cannot drift from the model unnoticed.
int BareDifference(const Scene& scene, const ClockBench& clock, int nState)
{
    constexpr float kSeconds = 0.3f; // the pendulums and the head away from the middle
    auto draw = [&](bool bModel) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        SetScissorFor(scene, clock, nState);
        if (bModel) {
            *clock.pRedrawState = nState;
            glLoadIdentity();
            clock.pClock->Draw(kSeconds);
        } else {
            clock.pfnDrawBare(clock, nState, kSeconds);
        }
        glFinish();
        return ReadBackBuffer(scene.nWidth, scene.nHeight);
    };
    const std::vector<uint8_t> model = draw(true);
    const std::vector<uint8_t> bare = draw(false);
    int nDiffering = 0;
    for (size_t i = 0; i < model.size(); i += 3)
        nDiffering += model[i] != bare[i] || model[i + 1] != bare[i + 1] || model[i + 2] != bare[i + 2];
    return nDiffering;
}

// ---------------------------------------------------------------------------------------------
// Report

const char* Verdict(bool bMet) { return bMet ? "met" : "MISSED"; }

std::string Cell(const Summary& summary, int nDecimals = 2)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.*f [%.*f-%.*f]", nDecimals, summary.dMedian, nDecimals, summary.dP10, nDecimals,
                  summary.dP90);
    return sz;
}

std::string Range(const Summary& summary)
{
    char sz[40];
    std::snprintf(sz, sizeof sz, "%.2f-%.2f", summary.dP10, summary.dP90);
    return sz;
}

void WriteCsv(const std::string& path)
{
    FILE* pFile = std::fopen(path.c_str(), "w");
    if (!pFile) {
        std::fprintf(stderr, "frame_bench: cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(pFile, "kind,round,ms\n");
    for (const RawSample& sample : g_raw)
        std::fprintf(pFile, "%s,%d,%.4f\n", sample.kind.c_str(), sample.nRound, sample.dMs);
    std::fclose(pFile);
}

// What one clock's frames came to, for the targets at the end.
struct ClockVerdicts {
    double dWorstRatio = 0.0;      // worst paired ratio model / bare over the states
    double dSwingShare = 0.0;      // swing / full, medians
    double dSwingShareFast = 0.0;  // swing / full, 10th percentiles
    double dQuietSwingShare = 0.0; // swing / full, uncontended rounds
    size_t nQuietRounds = 0;
};

// One clock's frames by redraw state, then the same over its uncontended rounds.
ClockVerdicts ReportClockFrames(const ClockBench& clock, int nClock, const FrameResults& frames,
                                const char* pszReference)
{
    ClockVerdicts verdicts;
    std::printf("%s: frames by redraw state\n", clock.pszName);
    std::printf("  %-17s | %-7s %-15s %-7s | %-7s %-15s %-7s | %-6s %-19s | %s\n", "state", "model", "p10-p90", "min",
                pszReference, "p10-p90", "min", "ratio", "paired ratio", "model calls (CPU)");
    for (int nState = 0; nState < kStateCount; ++nState) {
        const int nModel = ModelKind(nClock, nState), nBare = BareKind(nClock, nState);
        const Summary model = Summarise(frames.total[nModel]);
        const Summary bare = Summarise(frames.total[nBare]);
        const double dRatio = bare.dMedian > 0.0 ? model.dMedian / bare.dMedian : 0.0;
        const Summary paired = Summarise(PairedRatios(frames.total[nModel], frames.total[nBare]));
        const Summary issue = Summarise(frames.issue[nModel]);
        // The paired ratio is the verdict: drift of the machine cancels within a round.
        verdicts.dWorstRatio = std::max(verdicts.dWorstRatio, paired.dMedian);
        std::printf("  %-17s | %-7.2f %-15s %-7.2f | %-7.2f %-15s %-7.2f | %-6.3f %-19s | %s\n", kStateNames[nState],
                    model.dMedian, Range(model).c_str(), model.dMin, bare.dMedian, Range(bare).c_str(), bare.dMin,
                    dRatio, Cell(paired, 3).c_str(), Cell(issue, 3).c_str());
    }
    const Summary full = Summarise(frames.total[ModelKind(nClock, kRedrawFull)]);
    const Summary swing = Summarise(frames.total[ModelKind(nClock, kRedrawSwing)]);
    verdicts.dSwingShare = swing.dMedian / full.dMedian;
    verdicts.dSwingShareFast = swing.dP10 / full.dP10;

    // Other work on the machine takes one of the renderer's threads and about doubles a full
    // redraw; the rounds in which this clock's bare full redraw came within 1.3 times its fastest
    // show the costs on a machine left to the saver.
    const std::vector<double>& bareFull = frames.total[BareKind(nClock, kRedrawFull)];
    const double dFastestFull = bareFull.empty() ? 0.0 : *std::min_element(bareFull.begin(), bareFull.end());
    std::vector<size_t> quietRounds;
    for (size_t r = 0; r < bareFull.size(); ++r)
        if (bareFull[r] <= 1.3 * dFastestFull)
            quietRounds.push_back(r);
    verdicts.nQuietRounds = quietRounds.size();
    std::printf("  uncontended rounds: %zu of %zu (%s full redraw within 1.3 x the fastest, %.2f ms)\n",
                quietRounds.size(), bareFull.size(), pszReference, dFastestFull);
    std::printf("  %-17s | %-7s %-7s %s\n", "state", "model", pszReference, "paired ratio");
    std::array<double, kStateCount> adQuietModel = {};
    for (int nState = 0; nState < kStateCount; ++nState) {
        std::vector<double> model, bare;
        for (size_t r : quietRounds) {
            model.push_back(frames.total[ModelKind(nClock, nState)][r]);
            bare.push_back(frames.total[BareKind(nClock, nState)][r]);
        }
        adQuietModel[nState] = Summarise(model).dMedian;
        std::printf("  %-17s | %-7.2f %-7.2f %.3f\n", kStateNames[nState], adQuietModel[nState],
                    Summarise(bare).dMedian, Summarise(PairedRatios(model, bare)).dMedian);
    }
    verdicts.dQuietSwingShare = adQuietModel[kRedrawSwing] / adQuietModel[kRedrawFull];
    std::printf("\n");
    return verdicts;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    std::setvbuf(stdout, nullptr, _IOLBF, 4096);

    SetLocalTimeSource(ReadFixedTime);
    SetSoundSink(CountSound);
    g_pfnMessageBox = ReportBox;
    if (options.bCatalogue)
        g_pfnLoadLargerPicture = NoLargerPicture;

    const int nWidth = GetSystemMetrics(SM_CXSCREEN);
    const int nHeight = GetSystemMetrics(SM_CYSCREEN);
    if (!RegisterClasses()) {
        std::fprintf(stderr, "frame_bench: cannot register the window classes\n");
        return 1;
    }

    // 1. Window creation to the first frame, through ScreenSaverProc; the first is the process's
    // first. The settings of the bench's prefix pick the clock (by default the bird clock).
    std::fprintf(stderr, "frame_bench: start-up (%d windows)\n", options.nStartupReps);
    std::vector<StartupSample> startups;
    for (int i = 0; i < options.nStartupReps; ++i) {
        StartupSample sample;
        if (!RunStartup(nWidth, nHeight, sample)) {
            std::fprintf(stderr, "frame_bench: the saver window drew no frame\n");
            return 1;
        }
        startups.push_back(sample);
        Record("startup.total", i, sample.dTotal);
    }

    // 2. The benchmark's own window, set up by the shell's functions, with the three models in
    // its context, each initialised as the shell does.
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, kPlainClass, "Vantrel bench", WS_POPUP | WS_VISIBLE, 0, 0, nWidth,
                                nHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    PumpPending();
    auto* pBird = new CClockVantrel();
    auto* pWestminster = new CClockWestminster();
    auto* pAlarm = new CClockMickey();
    CClock* const apModels[kClockCount] = {pBird, pWestminster, pAlarm};
    g_pClock = pBird;
    if (!hWnd || !CreateGLContext(hWnd)) {
        std::fprintf(stderr, "frame_bench: no OpenGL context\n");
        return 1;
    }
    const int32_t bBufferKept = ProbeBufferRetention() ? 1 : 0;
    auto setUp = [&](CClock& model) {
        model.m_nViewWidth = nWidth;
        model.m_nViewHeight = nHeight;
        model.m_bBufferKept = bBufferKept;
        model.m_bTicTac = true;
        model.m_bBellHours = true;
        model.m_bBellHalfHours = true;
        model.m_bBellQuarterHours = true;
    };
    std::array<double, kClockCount> adFirstInit = {};
    for (int c = 0; c < kClockCount; ++c) {
        CClock& model = *apModels[c];
        setUp(model);
        const double dStart = NowMs();
        model.Init();
        glFinish();
        adFirstInit[c] = NowMs() - dStart;
    }
    std::array<CClock*, kClockCount> apCatalogueModels = {};
    if (options.bAgainstCatalogue) {
        apCatalogueModels = {new CClockVantrel(), new CClockWestminster(), new CClockMickey()};
        for (CClock* pModel : apCatalogueModels) {
            setUp(*pModel);
            InitWithCatalogue(*pModel);
        }
    }
    LARGE_INTEGER nFrequency;
    QueryPerformanceFrequency(&nFrequency);
    g_fSecondsPerCount = static_cast<float>(1.0 / static_cast<double>(nFrequency.QuadPart));
    LARGE_INTEGER nCounter;
    QueryPerformanceCounter(&nCounter);
    g_nCounterStart = nCounter.QuadPart;

    const char* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* pszVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    GLint anViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, anViewport);
    // The pixel format that the shell's request got: what the renderer has to fill per pixel.
    GLint anBits[8] = {};
    const GLenum anBitQueries[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS,
                                   GL_DEPTH_BITS, GL_STENCIL_BITS, 0x80A8 /* GL_SAMPLE_BUFFERS */,
                                   0x80A9 /* GL_SAMPLES */};
    for (size_t i = 0; i < std::size(anBitQueries); ++i)
        glGetIntegerv(anBitQueries[i], &anBits[i]);
    const int nPixelFormat = GetPixelFormat(g_hDC);
    std::vector<GLuint> loaded = TexturesOf(*pBird);
    for (const std::vector<GLuint>& textures : {TexturesOf(*pWestminster), TexturesOf(*pAlarm)})
        loaded.insert(loaded.end(), textures.begin(), textures.end());
    const bool bTexturesLoaded = std::find(loaded.begin(), loaded.end(), 0u) == loaded.end();
    const char* const pszReference = options.bAgainstCatalogue ? "catalogue" : "bare";

    Scene scene;
    scene.nWidth = nWidth;
    scene.nHeight = nHeight;
    scene.clocks[kBird] = {"Bird clock",
                           "bird",
                           pBird,
                           &pBird->m_nRedrawState,
                           &pBird->m_nRedrawCount,
                           &pBird->m_redrawBoxes,
                           pBird->m_nListBase,
                           HourHandAngle(10, 8, kOffsetHandPointsLeft),
                           MinuteHandAngle(8, 30, kOffsetHandPointsLeft),
                           DrawBareBird};
    scene.clocks[kWestminster] = {"Westminster clock",
                                  "westminster",
                                  pWestminster,
                                  &pWestminster->m_nRedrawState,
                                  &pWestminster->m_nRedrawCount,
                                  &pWestminster->m_redrawBoxes,
                                  pWestminster->m_nListBase,
                                  HourHandAngle(10, 8, kOffsetHandPointsRight),
                                  MinuteHandAngle(8, 30, kOffsetHandPointsRight),
                                  DrawBareWestminster};
    scene.clocks[kAlarm] = {"Alarm clock",
                            "alarm",
                            pAlarm,
                            &pAlarm->m_nRedrawState,
                            &pAlarm->m_nRedrawCount,
                            &pAlarm->m_redrawBoxes,
                            pAlarm->m_nListBase,
                            HourHandAngle(10, 8, kOffsetHandPointsRight),
                            MinuteHandAngle(8, 30, kOffsetHandPointsRight),
                            DrawBareAlarm};
    for (int c = 0; c < kClockCount; ++c)
        scene.clocks[c].pCatalogue = apCatalogueModels[c];

    // 3. Init on fresh models, their textures and lists deleted after each.
    std::fprintf(stderr, "frame_bench: Init x%d of each clock\n", options.nInitReps);
    std::array<std::vector<double>, kClockCount> catalogueInits;
    auto catalogueInitsOf = [&](int c) { return options.bAgainstCatalogue ? &catalogueInits[c] : nullptr; };
    const std::array<std::vector<double>, kClockCount> inits = {
        MeasureInit<CClockVantrel>(options.nInitReps, nWidth, nHeight, 6, "bird", catalogueInitsOf(kBird)),
        MeasureInit<CClockWestminster>(options.nInitReps, nWidth, nHeight, 5, "westminster",
                                       catalogueInitsOf(kWestminster)),
        MeasureInit<CClockMickey>(options.nInitReps, nWidth, nHeight, 4, "alarm", catalogueInitsOf(kAlarm))};

    // 4. Each image alone.
    std::fprintf(stderr, "frame_bench: images x%d\n", options.nLoadReps);
    std::vector<ImageResult> images;
    MeasureImages(options.nLoadReps, images);

    // 5. A check that the frames measured show the clocks: the model's full redraw and the bare
    // one light the same share of the window, and in every state the bare reference draws the
    // model's very pixels.
    std::array<double, kClockCount> adModelLit = {}, adBareLit = {};
    for (int c = 0; c < kClockCount; ++c) {
        const ClockBench& clock = scene.clocks[c];
        // The catalogue's pictures draw other pixels by design: no bare reference to check.
        for (int nState = 0; nState < kStateCount && !clock.pCatalogue; ++nState) {
            if (const int nDiffering = BareDifference(scene, clock, nState)) {
                std::fprintf(stderr, "frame_bench: the bare reference of the %s differs from the model in %s"
                             " (%d pixels)\n", clock.pszName, kStateNames[nState], nDiffering);
                return 1;
            }
        }
        g_pClock = clock.pClock;
        *clock.pRedrawState = kRedrawFull;
        glDisable(GL_SCISSOR_TEST);
        DrawFrame();
        glFinish();
        adModelLit[c] = LitShare(nWidth, nHeight);
        glDisable(GL_SCISSOR_TEST);
        if (clock.pCatalogue) {
            g_pClock = clock.pCatalogue;
            clock.pCatalogue->m_nRedrawState = kRedrawFull;
            DrawFrame();
        } else {
            clock.pfnDrawBare(clock, kRedrawFull, ElapsedNow());
        }
        glFinish();
        adBareLit[c] = LitShare(nWidth, nHeight);
    }

    // 6. The interleaved frames, then each clock's real cycle.
    std::fprintf(stderr, "frame_bench: frames, %d rounds of %d after %d warm-up rounds\n", options.nFrames,
                 static_cast<int>(kKindCount), options.nWarmup);
    FrameResults frames;
    MeasureFrames(scene, options, frames);
    std::vector<std::vector<double>> caseVariants;
    if (options.bExplore) {
        std::fprintf(stderr, "frame_bench: the bird clock's case list with its textures varied\n");
        MeasureCaseVariants(*pBird, options.nFrames / 4, caseVariants);
    }
    std::fprintf(stderr, "frame_bench: real cycles, %d frames of each clock\n", options.nCycleFrames);
    std::array<CycleResults, kClockCount> cycles;
    for (int c = 0; c < kClockCount; ++c)
        MeasureCycle(scene.clocks[c], options.nCycleFrames, cycles[c]);

    // ------------------------------------------------------------------------------------------
    std::printf("Vantrel frame-cost benchmark: the bird clock, the Westminster clock and the alarm clock%s\n",
                options.bCatalogue ? ", with the catalogue's pictures" : "");
    std::printf("  screen %dx%d, viewport %dx%d, renderer %s, OpenGL %s\n", nWidth, nHeight, anViewport[2],
                anViewport[3], pszRenderer ? pszRenderer : "?", pszVersion ? pszVersion : "?");
    std::printf("  pixel format %d: colour %d/%d/%d/%d, depth %d, stencil %d, sample buffers %d, samples %d\n",
                nPixelFormat, anBits[0], anBits[1], anBits[2], anBits[3], anBits[4], anBits[5], anBits[6], anBits[7]);
    std::printf("  buffer probe: swap %s the back buffer (m_bBufferKept %d)\n", bBufferKept ? "keeps" : "does not keep",
                bBufferKept);
    std::printf("  textures %s\n", bTexturesLoaded ? "all loaded" : "NOT ALL LOADED");
    for (int c = 0; c < kClockCount; ++c)
        std::printf("  %s: a full frame lights %.1f%% of the pixels (%s reference %.1f%%)\n",
                    scene.clocks[c].pszName, adModelLit[c] * 100.0, pszReference, adBareLit[c] * 100.0);
    std::printf("  times in ms: median [10th-90th percentile]; a frame is drawing + glFlush + SwapBuffers + "
                "glFinish\n\n");

    std::printf("Frames: %d rounds after %d warm-up rounds, every kind of frame of the three clocks once per round "
                "in shuffled order\n",
                options.nFrames, options.nWarmup);
    std::printf("  (ratio: model median / %s median; paired ratio: model / %s frame of the same round)\n",
                pszReference, pszReference);
    if (options.bAgainstCatalogue)
        std::printf("  (the reference: the same clock's model with the catalogue's pictures)\n");
    std::printf("\n");
    std::array<ClockVerdicts, kClockCount> verdicts;
    for (int c = 0; c < kClockCount; ++c)
        verdicts[c] = ReportClockFrames(scene.clocks[c], c, frames, pszReference);

    const std::vector<double>& bareFull = frames.total[BareKind(kBird, kRedrawFull)];
    const double dFastestFull = bareFull.empty() ? 0.0 : *std::min_element(bareFull.begin(), bareFull.end());
    std::printf("Bare frames and components of the bird clock's frames   | %-7s %-15s %-7s | uncontended\n", "median",
                "p10-p90", "min");
    for (int nKind = kSwapOnly; nKind < kKindCount; ++nKind) {
        const Summary summary = Summarise(frames.total[nKind]);
        std::vector<double> quiet;
        for (size_t r = 0; r < bareFull.size(); ++r)
            if (bareFull[r] <= 1.3 * dFastestFull)
                quiet.push_back(frames.total[nKind][r]);
        std::printf("  %-55s | %-7.2f %-15s %-7.2f | %.2f\n", kComponentNames[nKind - kSwapOnly], summary.dMedian,
                    Range(summary).c_str(), summary.dMin, Summarise(quiet).dMedian);
    }
    std::printf("\n");

    if (!caseVariants.empty()) {
        std::printf("The bird clock's masked case list alone, full clear + case + swap, by the state of its two "
                    "textures\n");
        for (size_t v = 0; v < caseVariants.size(); ++v)
            std::printf("  %-40s %s\n", kCaseVariants[v].pszName, Cell(Summarise(caseVariants[v])).c_str());
        std::printf("\n");
    }

    std::printf("Real cycles: %d frames back to back, Update before every fifth Draw\n", options.nCycleFrames);
    for (int c = 0; c < kClockCount; ++c) {
        const CycleResults& cycle = cycles[c];
        std::printf("  %s\n", scene.clocks[c].pszName);
        for (int nState = 0; nState < kStateCount; ++nState) {
            if (cycle.byState[nState].empty())
                continue;
            std::printf("    %-18s %4zu frames  %s\n", kStateNames[nState], cycle.byState[nState].size(),
                        Cell(Summarise(cycle.byState[nState])).c_str());
        }
        const double dMeanFrame = cycle.nFrames ? cycle.dTotalMs / cycle.nFrames : 0.0;
        std::printf("    mean frame %.2f ms: %.0f%% of a 10 ms timer tick\n", dMeanFrame, dMeanFrame / 10.0 * 100.0);
    }
    std::printf("\n");

    std::printf("Init (banner, the clock's textures through temporary files, its display lists, glFinish)\n");
    std::array<Summary, kClockCount> initSummaries;
    for (int c = 0; c < kClockCount; ++c) {
        initSummaries[c] = Summarise(inits[c]);
        std::printf("  %-18s first in this window %.2f ms; fresh models x%zu: %s, min %.2f, max %.2f\n",
                    scene.clocks[c].pszName, adFirstInit[c], inits[c].size(), Cell(initSummaries[c]).c_str(),
                    initSummaries[c].dMin, initSummaries[c].dMax);
        if (options.bAgainstCatalogue)
            std::printf("  %-18s with the catalogue's pictures, fresh models x%zu, each after one above: %s\n", "",
                        catalogueInits[c].size(), Cell(Summarise(catalogueInits[c])).c_str());
    }
    std::printf("\nLoadPngTexture per image (x%d; decode+upload: the same bytes read by pngBindF from an open "
                "stream)\n",
                options.nLoadReps);
    std::printf("  %-5s %-12s %-12s %-8s %-14s %-22s %-22s %-22s %-8s %s\n", "id", "clock", "image", "bytes",
                "texture", "LoadPngTexture", "decode+upload", "decode", "upload", "file detour");
    for (size_t i = 0; i < images.size(); ++i) {
        const Summary load = Summarise(images[i].load);
        const Summary decode = Summarise(images[i].decode);
        const Summary texels = Summarise(images[i].texels);
        char szTexture[32];
        std::snprintf(szTexture, sizeof szTexture, "%dx%d %s", images[i].nWidth, images[i].nHeight,
                      images[i].nComponents == 4 ? "RGBA" : "RGB");
        std::printf("  %-5u %-12s %-12s %-8lu %-14s %-22s %-22s %-22s %-8.3f %.3f\n", kImages[i].nId,
                    kImages[i].pszClock, kImages[i].pszName, static_cast<unsigned long>(images[i].nBytes), szTexture,
                    Cell(load, 3).c_str(), Cell(decode, 3).c_str(), Cell(texels, 3).c_str(),
                    decode.dMedian - texels.dMedian, load.dMedian - decode.dMedian);
    }
    std::printf("\n");

    std::vector<double> totals, creates, probes, initTicks, frameTicks;
    for (size_t i = 1; i < startups.size(); ++i) {
        totals.push_back(startups[i].dTotal);
        creates.push_back(startups[i].dCreate);
        probes.push_back(startups[i].dProbeTick);
        initTicks.push_back(startups[i].dInitTick);
        frameTicks.push_back(startups[i].dFrameTick);
    }
    const StartupSample& cold = startups.front();
    auto waiting = [](const StartupSample& s) { return s.dTotal - s.dCreate - s.dProbeTick - s.dInitTick - s.dFrameTick; };
    std::vector<double> waits;
    for (size_t i = 1; i < startups.size(); ++i)
        waits.push_back(waiting(startups[i]));
    std::printf("Window creation to the first frame (saver window with ScreenSaverProc as its procedure)\n");
    std::printf("  %-40s %-10s %s\n", "", "first", "later windows (median [min-max])");
    auto row = [](const char* pszName, double dCold, const std::vector<double>& warm) {
        const Summary s = Summarise(warm);
        if (warm.empty())
            std::printf("  %-40s %-10.2f\n", pszName, dCold);
        else
            std::printf("  %-40s %-10.2f %.2f [%.2f-%.2f]\n", pszName, dCold, s.dMedian, s.dMin, s.dMax);
    };
    row("CreateWindowExA (WM_CREATE)", cold.dCreate, creates);
    row("first tick: buffer probe", cold.dProbeTick, probes);
    row("second tick: settings and Init", cold.dInitTick, initTicks);
    row("third tick: first frame (+glFinish)", cold.dFrameTick, frameTicks);
    row("waiting for the 10 ms timer", waiting(cold), waits);
    row("total", cold.dTotal, totals);
    std::printf("\n");

    std::printf("Targets\n");
    for (int c = 0; c < kClockCount; ++c) {
        const ClockVerdicts& v = verdicts[c];
        const bool bInitMet = initSummaries[c].dMedian < 50.0 && adFirstInit[c] < 50.0;
        std::printf("  %s\n", scene.clocks[c].pszName);
        if (options.bAgainstCatalogue) {
            // The budgets of the pictures chosen for the view's size.
            std::printf("    every state within 1.15 x the catalogue's pictures: worst paired ratio %.3f -> %s\n",
                        v.dWorstRatio, Verdict(v.dWorstRatio <= 1.15));
            std::printf("    Init at most 100 ms: median of the fresh models %.2f -> %s\n", initSummaries[c].dMedian,
                        Verdict(initSummaries[c].dMedian <= 100.0));
            continue;
        }
        std::printf("    every state within 1.10 x its bare reference: worst paired ratio %.3f -> %s\n", v.dWorstRatio,
                    Verdict(v.dWorstRatio <= 1.10));
        std::printf("    kRedrawSwing frame at most 0.10 x kRedrawFull: medians %.3f -> %s; 10th percentiles %.3f -> "
                    "%s;\n      uncontended rounds (%zu) %.3f -> %s\n",
                    v.dSwingShare, Verdict(v.dSwingShare <= 0.10), v.dSwingShareFast,
                    Verdict(v.dSwingShareFast <= 0.10), v.nQuietRounds, v.dQuietSwingShare,
                    Verdict(v.dQuietSwingShare <= 0.10));
        std::printf("    Init under 50 ms: first %.2f, median %.2f -> %s\n", adFirstInit[c], initSummaries[c].dMedian,
                    Verdict(bInitMet));
    }
    std::printf("  (sound requests seen and dropped by the benchmark: %d)\n", g_nSoundRequests);

    if (!options.csvPath.empty())
        WriteCsv(options.csvPath);

    StopChimeTasks();
    g_pClock = nullptr;
    for (CClock* pModel : apModels)
        delete pModel;
    for (CClock* pModel : apCatalogueModels)
        delete pModel;
    ReleaseGL(g_hRC, hWnd, g_hDC);
    g_hRC = nullptr;
    g_hDC = nullptr;
    DestroyWindow(hWnd);
    return 0;
}
