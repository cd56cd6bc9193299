// Frame-cost benchmark of the three clocks, on Windows under Wine and on Linux, on a virtual
// screen.
//
// Everything measured is the saver's own code: the platform's context and view set-up and its
// frame function (bench_window_<platform>.cpp), the real models (CClockVantrel,
// CClockWestminster, CClockMickey) with their textures loaded through the platform's picture
// stream, and the real redraw cycle. The local time is fixed and the sound player is replaced by
// a counter, so the run is silent and every frame shows the same hands.
//
// Each clock's bare reference (the same OpenGL commands without the model's bookkeeping) is made
// from the model at run time: one frame of the model in each redraw state, recorded once into a
// display list, which the benchmark replays without calling the model. The redraw states are
// set by the model's own redraw steps. What the benchmark knows of a clock otherwise (its
// pictures, its list count, its case list) comes from the tables that the model publishes.
//
// A frame is timed from before the drawing to after glFinish that follows the swap, so the
// rasterisation that the renderer defers to the flush and the swap's copy to the window are both
// counted. Each round draws one frame of every kind (each model in each redraw state, its bare
// reference, a bare swap, an empty frame and a few components of the bird clock's frames) in a
// shuffled order, so that drift of the machine reaches all kinds alike.
#include "assets/embedded_data.h"
#include "assets/picture_stream.h"
#include "assets/png_decode.h"
#include "assets/png_texture.h"
#include "bench/bench_clock.h"
#include "bench/bench_stats.h"
#include "bench/bench_window.h"
#include "clocks/ClockMickey.h"
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clocks/chime_tasks.h"
#include "clocks/local_time.h"
#include "clocks/redraw_cycle.h"
#include "clocks/sound_player.h"
#include "shell/design_view.h"
#include "shell/frame_logic.h"
#include "gl_api.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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
    // The pixel check of one clock's bare reference against its model, and a short run of its
    // frames, alone (make test runs it for each clock): the clock's key, or empty.
    std::string checkClock;
};

void PrintUsage()
{
    std::printf("usage: frame_bench [--frames N] [--warmup N] [--init-reps N] [--load-reps N]\n"
                "                   [--startup-reps N] [--cycle-frames N] [--csv FILE] [--no-explore] [--quick]\n"
                "                   [--catalogue | --against-catalogue] [--check bird|westminster|alarm]\n");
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
        else if (arg == "--check" && i + 1 < argc)
            options.checkClock = argv[++i];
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
// Sound and raw samples

int g_nSoundRequests = 0;
void CountSound(int, unsigned) { ++g_nSoundRequests; }

struct RawSample {
    std::string kind;
    int nRound;
    double dMs;
};
std::vector<RawSample> g_raw;

void Record(const std::string& kind, int nRound, double dMs) { g_raw.push_back({kind, nRound, dMs}); }

// ---------------------------------------------------------------------------------------------
// The clocks' own tables: their pictures and textures

// The textures of a model's pictures, from its table.
template <class Model>
std::vector<GLuint> TexturesOf(const Model& model)
{
    std::vector<GLuint> textures;
    for (const auto& picture : Model::kPictures)
        textures.push_back(model.*picture.pnTexture);
    return textures;
}

struct Image {
    uint16_t nId;
    int nMode;
    bool bForView; // loaded at the size that suits the view
    std::string clock, name;
};

template <class Model>
void AddPictures(const char* pszClock, std::vector<Image>& images)
{
    for (const auto& picture : Model::kPictures)
        images.push_back({picture.nResourceId, picture.nMode, picture.bForView, pszClock, picture.pszName});
}

// In the order in which each clock's Init loads them: the banner first, then the bird clock's,
// the Westminster clock's and the alarm clock's; then the larger pictures that a view of this size
// loads instead (PictureScaleForView: the largest embedded size up to its scale).
std::vector<Image> ImagesOfTheClocks(int nWidth, int nHeight)
{
    std::vector<Image> images = {{CClock::kBannerPicture, PNG_SOLID, true, "all", "banner"}};
    AddPictures<CClockVantrel>("bird", images);
    AddPictures<CClockWestminster>("Westminster", images);
    AddPictures<CClockMickey>("alarm", images);
    const size_t nCatalogue = images.size();
    for (size_t i = 0; i < nCatalogue; ++i) {
        for (int nScale = PictureScaleForView(nWidth, nHeight); nScale > 1 && images[i].bForView; nScale /= 2) {
            const auto nId = static_cast<uint16_t>(LargerPictureId(images[i].nId, nScale));
            if (FindEmbeddedData("PNG", nId).pBytes) {
                const Image& catalogue = images[i];
                images.push_back({nId, catalogue.nMode, true, catalogue.clock,
                                  catalogue.name + " " + std::to_string(nScale) + "x"});
                break;
            }
        }
    }
    return images;
}

struct ImageResult {
    size_t nBytes = 0;
    int nWidth = 0, nHeight = 0, nComponents = 0;
    std::vector<double> load;   // LoadPngTexture, glFinish included
    std::vector<double> decode; // pngBindF on a stream that already holds the image
    std::vector<double> texels; // DecodePngTexture alone on that stream: decoding without the upload
};

void MeasureImages(const std::vector<Image>& images, int nReps, std::vector<ImageResult>& results)
{
    results.assign(images.size(), ImageResult());
    std::vector<FILE*> streams(images.size(), nullptr);
    for (size_t i = 0; i < images.size(); ++i) {
        streams[i] = OpenPictureStream(images[i].nId);
        results[i].nBytes = FindEmbeddedData("PNG", images[i].nId).nSize;
    }
    for (int nRep = 0; nRep < nReps; ++nRep) {
        for (size_t i = 0; i < images.size(); ++i) {
            const Image& image = images[i];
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
// Redraw states and bare references

constexpr int kStateCount = 5;
const char* const kStateNames[kStateCount] = {"kRedrawFull", "kRedrawFullBack", "kRedrawHands", "kRedrawHandsBack",
                                              "kRedrawSwing"};
// The elapsed time of the recorded frames and the pixel check: the pendulums and the head away
// from the middle.
constexpr float kRecordSeconds = 0.3f;

double g_dStartMs = 0.0; // when the frame clock started

// The elapsed seconds as the shell gives them to Draw.
float ElapsedNow()
{
    const double dNow = NowMs() * 1000.0;
    return ElapsedSeconds(static_cast<int64_t>(dNow), static_cast<int64_t>(g_dStartMs * 1000.0), 1e-6f);
}

// Brings the model into nState through its own redraw steps, from a whole-view redraw: frames
// and updates as the shell would run them, with the buffer taken as exchanged for the step into
// a back state, so that the scissor test is what the model's steps give that state. Drawn but
// not timed (finished before the caller times anything). False when the steps do not reach it.
bool StepInto(CClock& clock, int nState)
{
    const int32_t bKept = clock.m_bBufferKept;
    clock.m_nRedrawCount = 0;
    clock.RedrawWholeView();
    const bool bToHands = nState == kRedrawHands || nState == kRedrawHandsBack;
    for (int i = 0; i < 4 && clock.m_nRedrawState != nState; ++i) {
        if (bToHands && clock.m_nRedrawState == kRedrawSwing) {
            clock.Update();
            continue;
        }
        // Only the step into a back state takes the buffer as exchanged.
        const bool bIntoBack = (nState == kRedrawFullBack && clock.m_nRedrawState == kRedrawFull) ||
                               (nState == kRedrawHandsBack && clock.m_nRedrawState == kRedrawHands);
        clock.m_bBufferKept = bIntoBack ? 0 : 1;
        DrawShellFrame(clock, kRecordSeconds);
    }
    clock.m_bBufferKept = bKept;
    glFinish();
    return clock.m_nRedrawState == nState;
}

// The bare reference of a model in one state: its frame, from the identity, recorded into a
// display list (its redraw step's scissor change at the end included, which the replay repeats);
// 0 when the state cannot be reached.
GLuint RecordBareFrame(CClock& clock, int nState)
{
    if (!StepInto(clock, nState))
        return 0;
    const GLuint nList = glGenLists(1);
    if (nList == 0)
        return 0;
    glNewList(nList, GL_COMPILE);
    glLoadIdentity();
    clock.Draw(kRecordSeconds);
    glEndList();
    return nList;
}

// ---------------------------------------------------------------------------------------------
// Frames

// One clock under measurement: the real model, initialised in the benchmark's window, and its
// bare references.
struct ClockBench {
    const char* pszName = ""; // for the report
    const char* pszKey = "";  // for the raw samples and --check
    CClock* pClock = nullptr;
    std::array<GLuint, kStateCount> anBare = {}; // the bare reference of each state
    CClock* pCatalogue = nullptr; // with --against-catalogue, the reference: the model with the catalogue's pictures
};

enum ClockIndex { kBird, kWestminster, kAlarm, kClockCount };

// Frame kinds of one round: for each clock the model in each state, then its reference in each
// state; then a few frames common to all and components of the bird clock's frames.
constexpr int kKindsPerClock = 2 * kStateCount;
enum Kind : int {
    kSwapOnly = kClockCount * kKindsPerClock, // a bare frame: the swap alone
    kEmptyFrame,                              // an empty frame: full clear and swap
    // Components of the bird clock's frames, to see where their time goes.
    kClearSwingBox, // clear of the swing box and swap
    kCaseOnly,      // full clear, the masked case list, swap
    kFullNoSwap,    // the full redraw's bare reference with glFinish and no swap
    kSwingNoSwap,   // the swing frame's bare reference with glFinish and no swap
    kKindCount
};

int ModelKind(int nClock, int nState) { return nClock * kKindsPerClock + nState; }
int BareKind(int nClock, int nState) { return nClock * kKindsPerClock + kStateCount + nState; }

struct Scene {
    std::array<ClockBench, kClockCount> clocks;
    int nWidth = 0, nHeight = 0;
};

struct FrameTime {
    double dTotal; // drawing, flush, swap and glFinish
    double dIssue; // until the drawing calls have returned
};

FrameTime DrawOneFrame(const Scene& scene, int nKind)
{
    const ClockBench& bird = scene.clocks[kBird];
    CClock* pModel = nullptr; // a model's frame, drawn by the shell's frame function
    GLuint nBare = 0;         // else a bare reference replayed
    if (nKind < kSwapOnly) {
        const ClockBench& clock = scene.clocks[nKind / kKindsPerClock];
        const int nState = nKind % kKindsPerClock % kStateCount;
        const bool bModel = nKind % kKindsPerClock < kStateCount;
        // With --against-catalogue the reference is a model too, drawn the same way.
        pModel = bModel ? clock.pClock : clock.pCatalogue;
        StepInto(pModel ? *pModel : *clock.pClock, nState);
        nBare = pModel ? 0 : clock.anBare[nState];
    } else if (nKind == kClearSwingBox || nKind == kSwingNoSwap) {
        StepInto(*bird.pClock, kRedrawSwing);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const double dStart = NowMs();
    if (pModel) {
        DrawShellFrame(*pModel, ElapsedNow());
    } else if (nBare) {
        glCallList(nBare);
    } else if (nKind == kEmptyFrame || nKind == kClearSwingBox) {
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (nKind == kCaseOnly) {
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(bird.pClock->m_nListBase + CClockVantrel::kListCase);
    } else if (nKind == kFullNoSwap) {
        glCallList(bird.anBare[kRedrawFull]);
    } else if (nKind == kSwingNoSwap) {
        glCallList(bird.anBare[kRedrawSwing]);
    }
    const double dIssued = NowMs();
    if (nKind == kFullNoSwap || nKind == kSwingNoSwap) {
        glFinish();
    } else {
        if (nKind != kSwapOnly)
            glFlush();
        SwapBenchWindow();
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

// The rounds of frames; with a clock's index, that clock's frames alone.
void MeasureFrames(const Scene& scene, int nFrames, int nWarmup, int nOnlyClock, FrameResults& results)
{
    std::mt19937 random(20260116u);
    std::vector<int> order;
    for (int i = 0; i < kKindCount; ++i)
        if (nOnlyClock < 0 || (i < kSwapOnly && i / kKindsPerClock == nOnlyClock))
            order.push_back(i);
    for (int nRound = -nWarmup; nRound < nFrames; ++nRound) {
        std::shuffle(order.begin(), order.end(), random);
        for (int nKind : order) {
            const FrameTime time = DrawOneFrame(scene, nKind);
            if (nRound < 0)
                continue;
            results.total[nKind].push_back(time.dTotal);
            results.issue[nKind].push_back(time.dIssue);
            Record(KindName(scene, nKind), nRound, time.dTotal);
        }
        PumpBenchWindow();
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
    CClock& model = *clock.pClock;
    model.m_nRedrawCount = 0;
    model.RedrawWholeView();
    int32_t nFramesSinceUpdate = 0;
    for (int i = 0; i < nFrames; ++i) {
        const double dStart = NowMs();
        if (CountFrameForUpdate(nFramesSinceUpdate))
            model.Update();
        const int nState = model.m_nRedrawState;
        DrawShellFrame(model, ElapsedNow());
        glFlush();
        SwapBenchWindow();
        glFinish();
        const double dMs = NowMs() - dStart;
        if (nState >= 0 && nState < kStateCount)
            results.byState[nState].push_back(dMs);
        results.dTotalMs += dMs;
        Record(std::string("cycle.") + clock.pszKey + "." +
                   (nState >= 0 && nState < kStateCount ? kStateNames[nState] : "?"),
               i, dMs);
        if (i % 16 == 15)
            PumpBenchWindow();
    }
    results.nFrames = nFrames;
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

// Init on fresh models, their textures and lists deleted after each; with pCatalogueInits each
// is followed by one with the catalogue's pictures, so that both see the same machine.
template <class Model>
std::vector<double> MeasureInit(int nReps, int nWidth, int nHeight, const char* pszKey,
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
            glDeleteLists(model.m_nListBase, Model::kListCount);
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
            SwapBenchWindow();
            glFinish();
            if (nRound >= 0)
                results[v].push_back(NowMs() - dStart);
        }
        PumpBenchWindow();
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

// Pixels in which a clock's bare reference and its model differ, each drawn in one redraw state
// (stepped into by the model) at the same elapsed time over a cleared window: none while the
// bare reference replays the model's commands.
int BareDifference(const Scene& scene, const ClockBench& clock, int nState)
{
    auto draw = [&](bool bModel) {
        StepInto(*clock.pClock, nState);
        // The whole window cleared, the scissor test that the steps set kept for the frame.
        GLint anBox[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, anBox);
        const bool bScissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        if (bScissor)
            glEnable(GL_SCISSOR_TEST);
        glScissor(anBox[0], anBox[1], anBox[2], anBox[3]);
        if (bModel)
            DrawShellFrame(*clock.pClock, kRecordSeconds);
        else
            glCallList(clock.anBare[nState]);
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
    if (options.bCatalogue)
        g_pfnLoadLargerPicture = NoLargerPicture;

    // 1. The saver's start-up, where the platform's shell is driven from its window's creation:
    // the first is the process's first.
    std::vector<StartupRow> startup;
    if (options.checkClock.empty())
        startup = MeasureStartup(options.nStartupReps);

    // 2. The benchmark's own window, set up by the shell's functions, with the three models in
    // its context, each initialised as the shell does.
    auto* pBird = new CClockVantrel();
    auto* pWestminster = new CClockWestminster();
    auto* pAlarm = new CClockMickey();
    CClock* const apModels[kClockCount] = {pBird, pWestminster, pAlarm};
    BenchScreen screen;
    if (!OpenBenchWindow(*pBird, screen))
        return 1;
    const int nWidth = screen.nWidth, nHeight = screen.nHeight;
    auto setUp = [&](CClock& model) {
        ApplyDesignView(model, {0, 0, nWidth, nHeight});
        model.m_bBufferKept = screen.bBufferKept ? 1 : 0;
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
    g_dStartMs = NowMs();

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
    std::vector<GLuint> loaded = TexturesOf(*pBird);
    for (const std::vector<GLuint>& textures : {TexturesOf(*pWestminster), TexturesOf(*pAlarm)})
        loaded.insert(loaded.end(), textures.begin(), textures.end());
    const bool bTexturesLoaded = std::find(loaded.begin(), loaded.end(), 0u) == loaded.end();
    const char* const pszReference = options.bAgainstCatalogue ? "catalogue" : "bare";

    Scene scene;
    scene.nWidth = nWidth;
    scene.nHeight = nHeight;
    const char* const apszNames[kClockCount] = {"Bird clock", "Westminster clock", "Alarm clock"};
    const char* const apszKeys[kClockCount] = {"bird", "westminster", "alarm"};
    int nOnlyClock = -1;
    for (int c = 0; c < kClockCount; ++c) {
        ClockBench& clock = scene.clocks[c];
        clock.pszName = apszNames[c];
        clock.pszKey = apszKeys[c];
        clock.pClock = apModels[c];
        clock.pCatalogue = apCatalogueModels[c];
        for (int nState = 0; nState < kStateCount; ++nState) {
            clock.anBare[nState] = RecordBareFrame(*clock.pClock, nState);
            if (clock.anBare[nState] == 0) {
                std::fprintf(stderr, "frame_bench: the %s's steps do not reach %s\n", clock.pszName,
                             kStateNames[nState]);
                return 1;
            }
        }
        if (options.checkClock == clock.pszKey)
            nOnlyClock = c;
    }
    if (!options.checkClock.empty() && nOnlyClock < 0) {
        PrintUsage();
        return 2;
    }

    // 3. A check that the frames measured show the clocks: in every state the bare reference draws
    // the model's very pixels, and the model's full redraw and its reference light the same share
    // of the window.
    std::array<double, kClockCount> adModelLit = {}, adBareLit = {};
    for (int c = 0; c < kClockCount; ++c) {
        const ClockBench& clock = scene.clocks[c];
        if (nOnlyClock >= 0 && c != nOnlyClock)
            continue;
        // The catalogue's pictures draw other pixels by design: no bare reference to check.
        for (int nState = 0; nState < kStateCount && !clock.pCatalogue; ++nState) {
            if (const int nDiffering = BareDifference(scene, clock, nState)) {
                std::fprintf(stderr, "frame_bench: the bare reference of the %s differs from the model in %s"
                             " (%d pixels)\n", clock.pszName, kStateNames[nState], nDiffering);
                return 1;
            }
        }
        StepInto(*clock.pClock, kRedrawFull);
        DrawShellFrame(*clock.pClock, ElapsedNow());
        glFinish();
        adModelLit[c] = LitShare(nWidth, nHeight);
        StepInto(clock.pCatalogue ? *clock.pCatalogue : *clock.pClock, kRedrawFull);
        if (clock.pCatalogue)
            DrawShellFrame(*clock.pCatalogue, ElapsedNow());
        else
            glCallList(clock.anBare[kRedrawFull]);
        glFinish();
        adBareLit[c] = LitShare(nWidth, nHeight);
    }

    if (nOnlyClock >= 0) {
        // The check's short run: the clock's frames of every state and its references, a few rounds.
        const ClockBench& clock = scene.clocks[nOnlyClock];
        FrameResults frames;
        MeasureFrames(scene, 5, 1, nOnlyClock, frames);
        std::printf("frame_bench: the %s's bare reference draws the model's pixels in every state; a full frame"
                    " lights %.1f%% of the pixels (bare %.1f%%)\n", clock.pszName, adModelLit[nOnlyClock] * 100.0,
                    adBareLit[nOnlyClock] * 100.0);
        for (int nState = 0; nState < kStateCount; ++nState)
            std::printf("  %-17s model %.2f ms, bare %.2f ms (medians of %zu)\n", kStateNames[nState],
                        Summarise(frames.total[ModelKind(nOnlyClock, nState)]).dMedian,
                        Summarise(frames.total[BareKind(nOnlyClock, nState)]).dMedian,
                        frames.total[ModelKind(nOnlyClock, nState)].size());
        StopChimeTasks();
        for (CClock* pModel : apModels)
            delete pModel;
        CloseBenchWindow();
        return 0;
    }

    // 4. Init on fresh models, their textures and lists deleted after each.
    std::fprintf(stderr, "frame_bench: Init x%d of each clock\n", options.nInitReps);
    std::array<std::vector<double>, kClockCount> catalogueInits;
    auto catalogueInitsOf = [&](int c) { return options.bAgainstCatalogue ? &catalogueInits[c] : nullptr; };
    const std::array<std::vector<double>, kClockCount> inits = {
        MeasureInit<CClockVantrel>(options.nInitReps, nWidth, nHeight, "bird", catalogueInitsOf(kBird)),
        MeasureInit<CClockWestminster>(options.nInitReps, nWidth, nHeight, "westminster",
                                       catalogueInitsOf(kWestminster)),
        MeasureInit<CClockMickey>(options.nInitReps, nWidth, nHeight, "alarm", catalogueInitsOf(kAlarm))};

    // 5. Each image alone.
    std::fprintf(stderr, "frame_bench: images x%d\n", options.nLoadReps);
    const std::vector<Image> imageList = ImagesOfTheClocks(nWidth, nHeight);
    std::vector<ImageResult> images;
    MeasureImages(imageList, options.nLoadReps, images);

    // 6. The interleaved frames, then each clock's real cycle.
    std::fprintf(stderr, "frame_bench: frames, %d rounds of %d after %d warm-up rounds\n", options.nFrames,
                 static_cast<int>(kKindCount), options.nWarmup);
    FrameResults frames;
    MeasureFrames(scene, options.nFrames, options.nWarmup, -1, frames);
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
    std::printf("  %s, screen %dx%d, viewport %dx%d, renderer %s, OpenGL %s\n", screen.strPlatform.c_str(), nWidth,
                nHeight, anViewport[2], anViewport[3], pszRenderer ? pszRenderer : "?", pszVersion ? pszVersion : "?");
    std::printf("  colour %d/%d/%d/%d, depth %d, stencil %d, sample buffers %d, samples %d\n", anBits[0], anBits[1],
                anBits[2], anBits[3], anBits[4], anBits[5], anBits[6], anBits[7]);
    std::printf("  buffer probe: swap %s the back buffer\n", screen.bBufferKept ? "keeps" : "does not keep");
    std::printf("  textures %s\n", bTexturesLoaded ? "all loaded" : "NOT ALL LOADED");
    for (int c = 0; c < kClockCount; ++c)
        std::printf("  %s: a full frame lights %.1f%% of the pixels (%s reference %.1f%%)\n",
                    scene.clocks[c].pszName, adModelLit[c] * 100.0, pszReference, adBareLit[c] * 100.0);
    std::printf("  times in ms: median [10th-90th percentile]; a frame is drawing + glFlush + swap + glFinish\n\n");

    std::printf("Frames: %d rounds after %d warm-up rounds, every kind of frame of the three clocks once per round "
                "in shuffled order\n",
                options.nFrames, options.nWarmup);
    std::printf("  (ratio: model median / %s median; paired ratio: model / %s frame of the same round)\n",
                pszReference, pszReference);
    if (options.bAgainstCatalogue)
        std::printf("  (the reference: the same clock's model with the catalogue's pictures)\n");
    else
        std::printf("  (the bare reference: the model's frame in that state recorded into a display list and "
                    "replayed)\n");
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

    std::printf("Init (banner, the clock's textures, its display lists, glFinish)\n");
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
    std::printf("  %-5s %-12s %-14s %-8s %-14s %-22s %-22s %-22s %-8s %s\n", "id", "clock", "image", "bytes",
                "texture", "LoadPngTexture", "decode+upload", "decode", "upload", "stream");
    for (size_t i = 0; i < images.size(); ++i) {
        const Summary load = Summarise(images[i].load);
        const Summary decode = Summarise(images[i].decode);
        const Summary texels = Summarise(images[i].texels);
        char szTexture[32];
        std::snprintf(szTexture, sizeof szTexture, "%dx%d %s", images[i].nWidth, images[i].nHeight,
                      images[i].nComponents == 4 ? "RGBA" : "RGB");
        std::printf("  %-5u %-12s %-14s %-8zu %-14s %-22s %-22s %-22s %-8.3f %.3f\n", imageList[i].nId,
                    imageList[i].clock.c_str(), imageList[i].name.c_str(), images[i].nBytes, szTexture,
                    Cell(load, 3).c_str(), Cell(decode, 3).c_str(), Cell(texels, 3).c_str(),
                    decode.dMedian - texels.dMedian, load.dMedian - decode.dMedian);
    }
    std::printf("\n");

    if (!startup.empty()) {
        std::printf("Window creation to the first frame (saver window with the shell's own window procedure)\n");
        std::printf("  %-40s %-10s %s\n", "", "first", "later windows (median [min-max])");
        for (const StartupRow& row : startup) {
            const Summary s = Summarise(row.later);
            if (row.later.empty())
                std::printf("  %-40s %-10.2f\n", row.pszName, row.dFirst);
            else
                std::printf("  %-40s %-10.2f %.2f [%.2f-%.2f]\n", row.pszName, row.dFirst, s.dMedian, s.dMin, s.dMax);
        }
        std::printf("\n");
    }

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
    for (CClock* pModel : apModels)
        delete pModel;
    for (CClock* pModel : apCatalogueModels)
        delete pModel;
    CloseBenchWindow();
    return 0;
}
