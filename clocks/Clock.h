// The clock model interface and the state shared by all models. The saver shell creates one
// model, sets its options, calls Init once, then Update on every fifth frame and Draw on every
// frame, all on the window thread with the OpenGL context current.
#pragma once

#include "assets/png_texture.h"
#include "clocks/frame_skip.h"
#include "clocks/redraw_cycle.h"
#include "clocks/tick_detector.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class CClock {
public:
    virtual bool Init() = 0;
    virtual void Draw(float fSeconds) = 0;
    virtual void Update() = 0;
    // Empty: textures and lists go with the rendering context, and a sound keeps playing.
    virtual ~CClock();

    // Builds the sponsor banner's list, then takes the first time snapshot through Update.
    bool BuildBanner();

    // The sponsor banner's picture, which every model loads.
    static constexpr uint16_t kBannerPicture = 106;

    // One of a model's pictures, as its table lists them: its id, how it loads, whether at the
    // size that suits the view (else always the catalogue's), the member that takes its
    // texture's name, and what it shows. Init, the tests and the benchmark read the same table.
    template <class TModel>
    struct Picture {
        uint16_t nResourceId;
        int nMode; // PNG_SOLID or PNG_ALPHA
        bool bForView;
        uint32_t TModel::*pnTexture;
        const char* pszName;
    };

    // Options, copied from the settings just before Init.
    bool m_bTicTac;
    bool m_bBellHours;
    bool m_bBellHalfHours;
    bool m_bBellQuarterHours;
    bool m_bQuietHours;       // no call, chime or tick starts inside the quiet time
    int32_t m_nQuietFrom;     // the quiet time's first minute after local midnight
    int32_t m_nQuietUntil;    // the first minute after it
    // Time snapshot; the fields that call and chime tasks read are atomics (relaxed).
    std::atomic<int32_t> m_nHour;
    std::atomic<int32_t> m_nMinute;
    int32_t m_nSecond;
    std::atomic<int32_t> m_nDay;
    std::atomic<int32_t> m_nMonth; // 0 = January
    int32_t m_nYear;
    // The design view in pixels, set by the shell's view set-up: its size (the height at least
    // 1) and its origin from the client area's bottom left (0, 0 unless the view leaves bars or
    // other monitors beside it).
    int32_t m_nViewWidth;
    int32_t m_nViewHeight;
    int32_t m_nViewX;
    int32_t m_nViewY;
    int32_t m_bBufferKept;  // 1 when a swap leaves the frame just shown in the back buffer
    uint32_t m_nBannerList; // display list of the sponsor banner
    uint32_t m_nListBase;   // first of the model's own display lists (its kListCount)
    uint32_t m_nRedrawCount; // frames and updates counted by the redraw cycle (redraw_cycle.h)
    TickDetector m_ticks;    // the wall clocks' previous tick fraction
    int32_t m_nRedrawState;  // the partial-redraw cycle's state
    const RedrawBoxes m_redrawBoxes; // the model's swing box and hands box

    // Whether the snapshot lies in the quiet time while quiet hours are on.
    bool IsQuietNow() const;

    // What this model's picture at fSeconds depends on besides the redraw state.
    virtual FrameInputs FrameInputsAt(float fSeconds) const = 0;
    // Whether a frame with these inputs would change no pixel of what the screen shows now.
    bool FrameChangesNothing(const FrameInputs& inputs) const
    {
        return ::FrameChangesNothing(m_drawnFrames, m_nRedrawState, inputs);
    }
    // The frame loop drew a frame that started in nState with these inputs.
    void NoteFrameDrawn(int32_t nState, const FrameInputs& inputs) { NoteDrawnFrame(m_drawnFrames, nState, inputs); }
    // A frame that the frame loop leaves out: what its Draw does besides drawing (the ticks).
    virtual void SkipFrame(float fSeconds) = 0;

    // The next frame redraws the whole view, unclipped: for a new or changed view.
    void RedrawWholeView();
    // How far the next Draw changes the picture, and how far it redraws it.
    RedrawReach NextChange() const { return ChangeReachOf(m_nRedrawState); }
    RedrawReach NextRedraw() const { return RedrawReachOf(m_nRedrawState); }
    // The next Draw redraws at least this far, as a frame that brings an older buffer up to date.
    void RedrawAtLeast(RedrawReach reach);
    // The pixels that the next Draw redraws, from the window's bottom left; bWhole when that is
    // the whole view, unclipped (the box is then the view).
    ScissorBox NextRedrawBox(bool& bWhole) const;

    // Where a clock's hands turn and how their pictures lie: each hand's pivot in design units,
    // the hand-angle offset of its pictures (hand_angles.h) and the display lists that draw them
    // about their pivots.
    struct HandsLayout {
        float fHourX, fHourY;
        float fMinuteX, fMinuteY;
        double dOffset;
        uint32_t nHourList, nMinuteList; // from the model's list base
    };

protected:
    DrawnFrames m_drawnFrames; // what the frames drawn so far left on the screen

    // Every field starts at zero but the minute, which starts as the local time's minute at
    // creation: the first Update, inside Init, chimes only when the minute has turned since.
    // A saver started inside a chime minute so stays silent until the next one. The boxes are
    // the model's own swing and hands boxes for the redraw cycle.
    explicit CClock(const RedrawBoxes& boxes);

    // Reads the local time into the snapshot fields; keeps the old snapshot when it cannot.
    void TakeSnapshot();

    // Draws a w by h textured rectangle at the current origin, t = 1 on its top edge.
    static void StandardQuad(float fWidth, float fHeight);

    // The start of every model's Init: the banner and the first snapshot (BuildBanner), the
    // model's pictures from its table, and nListCount display lists reserved into m_nListBase.
    // False when no list can be had: nothing to draw with, and the shell leaves a clock that
    // failed to start alone.
    template <class TModel, size_t N>
    bool InitPicturesAndLists(const Picture<TModel> (&pictures)[N], uint32_t nListCount)
    {
        TextureRequest aForView[N] = {};
        TextureRequest aCatalogue[N] = {};
        size_t nForView = 0, nCatalogue = 0;
        for (const Picture<TModel>& picture : pictures) {
            const TextureRequest request = {picture.nResourceId, picture.nMode,
                                            &(static_cast<TModel*>(this)->*picture.pnTexture)};
            if (picture.bForView)
                aForView[nForView++] = request;
            else
                aCatalogue[nCatalogue++] = request;
        }
        return InitPicturesAndLists(aForView, nForView, aCatalogue, nCatalogue, nListCount);
    }

    // Compiles list nList of the model's: nTexture bound, the origin moved by (fX, fY) and a
    // w by h quad there (StandardQuad). With bKeepOrigin the list takes its move back; without,
    // the move stays on the matrix for what follows (a hand's list, called inside the caller's
    // push and pop, puts its pivot at the origin so).
    void CompileQuadList(uint32_t nList, uint32_t nTexture, float fX, float fY, float fWidth, float fHeight,
                         bool bKeepOrigin) const;
    // Compiles list nList of the model's: a masked picture at (fX, fY), w by h. The mask keeps
    // the frame buffer only where it is white (what shows through the picture), then the
    // picture is added; the blend function and the matrix come back as they were.
    void CompileMaskedList(uint32_t nList, uint32_t nMaskTexture, uint32_t nTexture, float fX, float fY, float fWidth,
                           float fHeight) const;

    // A wall clock's pendulum: its pivot in design units and its largest swing each way.
    struct PendulumLayout {
        float fX, fY;
        double dDegrees;
    };
    // Pushes the modelview matrix and turns it about the pendulum's pivot for a swing of fSwing
    // (-1 to 1, PendulumSwing): the caller draws the pendulum, then pops the matrix.
    static void TurnPendulum(const PendulumLayout& pendulum, float fSwing);

    // The wall clocks' Update: the snapshot; then, outside the quiet time and when pfnDue says
    // the minute just begun (from nPrevMinute) has a call or a chime, the task pfnTask on this
    // model, with bBusy set before it starts (a Draw of this frame must not start a tick that
    // would cut its first sound, however late the task's thread gets to run) and cleared again
    // when it cannot start; then the update step.
    void UpdateAndStartTask(bool (*pfnDue)(const CClock& clock, int32_t nPrevMinute), std::atomic<bool>& bBusy,
                            void (*pfnTask)(void* pModel));

    // Whether this frame's redraw state draws the whole picture (the banner too), and whether
    // it draws the hands.
    bool DrawsWholePicture() const;
    bool DrawsHands() const;

    // The wall clocks' tic and tac for this frame's elapsed seconds, unless the ticks are off,
    // held back (a call or a chime plays) or in the quiet time.
    void PlayTicks(float fSeconds, bool bHeldBack);

    // Both hands from the snapshot, each turned about its pivot, lists numbered from nListBase.
    void DrawHands(const HandsLayout& hands, uint32_t nListBase) const;

    // The redraw cycle's steps with this model's counter and boxes: the draw step ends Draw, the
    // update step ends Update.
    void RedrawStepAfterDraw();
    void RedrawStepAfterUpdate();

private:
    // The start of Init on the requests that the table gave: those at the view's size, then
    // those at the catalogue's.
    bool InitPicturesAndLists(const TextureRequest* pForView, size_t nForView, const TextureRequest* pCatalogue,
                              size_t nCatalogue, uint32_t nListCount);

    // The one place that sets the scissor test for the redraw cycle: a step's change to it.
    void ApplyRedrawStep(const RedrawStep& step);
};

// Reserves nCount consecutive display lists and returns the first, or 0 when none can be had:
// glGenLists, unless a test makes it fail.
extern uint32_t (*g_pfnReserveLists)(int32_t nCount);

// Clock indexes: the order of the configuration dialog's list and the value stored as "Clock".
bool IsKnownClock(int32_t nClock);

// Creates the model for a known clock index; nullptr when the allocation fails.
CClock* CreateClock(int32_t nClock);
