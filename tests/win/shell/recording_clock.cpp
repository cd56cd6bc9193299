// The recording model and the factory that the shell's tests link in place of the real one.
#include "recording_clock.h"

std::vector<ShellCall> g_shellCalls;
int g_nRecordingClocksAlive = 0;
bool g_bRecordingInitSucceeds = true;

bool CRecordingClock::Init()
{
    m_bInitSawTicTac = m_bTicTac;
    m_nInitSawBufferKept = m_bBufferKept;
    g_shellCalls.push_back({'I', 0.0f});
    return g_bRecordingInitSucceeds;
}

void CRecordingClock::Draw(float fSeconds) { g_shellCalls.push_back({'D', fSeconds}); }

void CRecordingClock::Update() { g_shellCalls.push_back({'U', 0.0f}); }

// Each frame's own time: no frame is ever left out as unchanged.
FrameInputs CRecordingClock::FrameInputsAt(float fSeconds) const { return {fSeconds, 0, 0, 0, false}; }

CRecordingClock::~CRecordingClock() { --g_nRecordingClocksAlive; }

std::string CallKinds()
{
    std::string kinds;
    for (const ShellCall& call : g_shellCalls)
        kinds += call.cKind;
    return kinds;
}

bool IsKnownClock(int32_t nClock) { return nClock >= 0 && nClock <= 2; }

CClock* CreateClock(int32_t nClock)
{
    if (nClock == kClockFailingAllocation)
        return nullptr;
    ++g_nRecordingClocksAlive;
    auto* pClock = new CRecordingClock();
    // Neither 0 nor 1, which the shell's buffer probe sets: Init then tells whether it ran first.
    pClock->m_bBufferKept = kBufferNotProbed;
    return pClock;
}
