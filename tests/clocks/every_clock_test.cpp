// The checks that the clocks share, each one test over the table of the clocks: no trail left by
// the partial redraws (every clock), and the wall clocks' ticks beside their call or chime task.
#include "clocks/ClockMickey.h"
#include "clocks/ClockVantrel.h"
#include "clocks/ClockWestminster.h"
#include "clock_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One clock of the table: how to make it and what of it the shared checks move or read.
struct ClockRow {
    const char* pszName; // in the test's label
    CClock* (*pfnNew)();
    // The call's or chime's busy flag; null for a clock without a task.
    std::atomic<bool>* (*pfnBusy)(CClock& clock);
    // What the no-trail run moves of the model's own parts at each frame; null for nothing.
    void (*pfnMove)(CClock& clock, int nFrame);
    int nTaskHour, nTaskMinute;             // a minute whose task is held at its start
    int nFailedHour, nFailedMinute;         // a minute whose task cannot start
    std::vector<float> busySeconds;         // frames drawn while the task plays: no tick
    std::vector<float> afterSeconds;        // then frames after it: one tic
};

// The row's name where a test's parameter is printed.
void PrintTo(const ClockRow& row, std::ostream* pOut) { *pOut << row.pszName; }

CClockVantrel& Bird(CClock& clock) { return static_cast<CClockVantrel&>(clock); }

const std::vector<ClockRow>& Clocks()
{
    static const std::vector<ClockRow> s_clocks = {
        // The bird goes in and out while the hands move.
        {"Bird", [] { return static_cast<CClock*>(new CClockVantrel()); },
         [](CClock& clock) { return &Bird(clock).m_bBirdOut; },
         [](CClock& clock, int nFrame) { Bird(clock).m_bBirdOut = nFrame > 150 && nFrame < 330; }, 12, 0, 12, 30,
         {2.05f, 2.15f, 2.65f}, {2.7f, 3.05f, 3.15f}},
        // The pendulum swings.
        {"Westminster", [] { return static_cast<CClock*>(new CClockWestminster()); },
         [](CClock& clock) { return &static_cast<CClockWestminster&>(clock).m_bChiming; }, nullptr, 9, 15, 12, 0,
         {2.05f, 2.15f, 2.65f, 3.3f}, {3.65f, 4.05f, 4.15f}},
        // The arms move across the head's box and the head rocks.
        {"Alarm", [] { return static_cast<CClock*>(new CClockMickey()); }, nullptr, nullptr, 0, 0, 0, 0, {}, {}},
    };
    return s_clocks;
}

std::vector<ClockRow> WallClocks()
{
    std::vector<ClockRow> rows;
    for (const ClockRow& row : Clocks())
        if (row.pfnBusy)
            rows.push_back(row);
    return rows;
}

// ---- the wall clocks' ticks and tasks

class WallClockTest : public ClockFixture, public ::testing::WithParamInterface<ClockRow> {
protected:
    CClock* NewClock() override { return GetParam().pfnNew(); }
    const std::atomic<bool>* BusyFlag() const override { return GetParam().pfnBusy(*m_pModel); }
    std::atomic<bool>& Busy() { return *GetParam().pfnBusy(*m_pModel); }
};

std::string ClockLabel(const ::testing::TestParamInfo<ClockRow>& info) { return info.param.pszName; }

// A tac at each half second and a tic at each whole one, as the pendulum passes the middle;
// none while the task plays; after it, none for the half second already heard.
TEST_P(WallClockTest, TicksInStepWithThePendulumButNotWhileTheTaskPlays)
{
    Start(640, 480, true, true);
    TakeSounds();
    for (float fSeconds : {0.0f, 0.05f, 0.12f, 0.55f, 0.6f, 1.05f, 1.7f})
        DrawFull(fSeconds);
    const std::vector<Sound> expected = {
        {141, kPlayAsync, false}, {135, kPlayAsync, false}, {141, kPlayAsync, false}, {135, kPlayAsync, false}};
    EXPECT_EQ(TakeSounds(), expected);
    Busy() = true;
    for (float fSeconds : GetParam().busySeconds)
        DrawFull(fSeconds);
    EXPECT_TRUE(TakeSounds().empty());
    Busy() = false;
    for (float fSeconds : GetParam().afterSeconds) // the first: the stored fraction is still 0.7
        DrawFull(fSeconds);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{141, kPlayAsync, false}}));
}

TEST_P(WallClockTest, NoTickCutsTheTaskWhileItsThreadIsSlowToStart)
{
    CheckNoTickBeforeTheTaskRuns(GetParam().nTaskHour, GetParam().nTaskMinute);
}

TEST_P(WallClockTest, TaskThatCannotStartLeavesTheTicksOn)
{
    CheckFailedStartLeavesTheTicksOn(GetParam().nFailedHour, GetParam().nFailedMinute);
}

INSTANTIATE_TEST_SUITE_P(Clocks, WallClockTest, ::testing::ValuesIn(WallClocks()), ClockLabel);

// ---- no trails, every clock in every no-trail case

class ClockTrailTest : public ClockFixture,
                       public ::testing::WithParamInterface<std::tuple<ClockRow, TrailCase>> {
protected:
    CClock* NewClock() override { return std::get<0>(GetParam()).pfnNew(); }
    const std::atomic<bool>* BusyFlag() const override
    {
        const ClockRow& row = std::get<0>(GetParam());
        return row.pfnBusy ? row.pfnBusy(*m_pModel) : nullptr;
    }
};

TEST_P(ClockTrailTest, PartialRedrawsLeaveNoTrails)
{
    const ClockRow& row = std::get<0>(GetParam());
    std::function<void(int)> move;
    if (row.pfnMove)
        move = [&](int nFrame) { row.pfnMove(*m_pModel, nFrame); };
    CheckNoTrails(std::get<1>(GetParam()), move);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockTrailTest, ::testing::Combine(::testing::ValuesIn(Clocks()),
                                                                    ::testing::ValuesIn(TrailCases())),
                         [](const ::testing::TestParamInfo<std::tuple<ClockRow, TrailCase>>& info) {
                             return std::string(std::get<0>(info.param).pszName) + "_" +
                                    TrailCaseName(std::get<1>(info.param));
                         });

} // namespace
