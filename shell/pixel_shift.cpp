// The pixel shift's path, by the local time and the view's size.
#include "shell/pixel_shift.h"

#include <numeric>

namespace {

int64_t FloorDiv(int64_t n, int64_t d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }

// 0 up to nReach, back down through 0 to -nReach, and up to 0 again, in 4 * nReach steps.
int32_t TriangleWave(int64_t n, int32_t nReach)
{
    if (nReach == 0)
        return 0;
    const int64_t nPeriod = 4 * int64_t{nReach};
    const int64_t p = n - FloorDiv(n, nPeriod) * nPeriod;
    if (p <= nReach)
        return static_cast<int32_t>(p);
    if (p <= 3 * nReach)
        return static_cast<int32_t>(2 * nReach - p);
    return static_cast<int32_t>(p - nPeriod);
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar (month 1 to 12).
int64_t DaysSince1970(int64_t nYear, int nMonth, int nDay)
{
    // Years counted from March, so that the leap day ends the year.
    nYear -= nMonth <= 2;
    const int64_t nEra = FloorDiv(nYear, 400);
    const int64_t nYearOfEra = nYear - nEra * 400;
    const int64_t nDayOfYear = (153 * (nMonth > 2 ? nMonth - 3 : nMonth + 9) + 2) / 5 + nDay - 1;
    const int64_t nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
    return nEra * 146097 + nDayOfEra - 719468;
}

} // namespace

int32_t PixelShiftReach(int32_t nSide)
{
    const int64_t nReach = int64_t{nSide > 0 ? nSide : 0} * 15 / 1000;
    return static_cast<int32_t>(nReach < kPixelShiftMostPixels ? nReach : kPixelShiftMostPixels);
}

int64_t PixelShiftStep(const LocalTime& time)
{
    const int64_t nDays = DaysSince1970(time.nYear, time.nMonth + 1, time.nDay);
    const int64_t nSeconds = nDays * 86400 + time.nHour * 3600 + time.nMinute * 60 + time.nSecond;
    return FloorDiv(nSeconds, kPixelShiftStepSeconds);
}

PixelShift PixelShiftAt(int64_t nStep, int32_t nViewWidth, int32_t nViewHeight)
{
    // Across moves on the steps into odd numbers, down on the steps into even ones.
    return {TriangleWave(FloorDiv(nStep + 1, 2), PixelShiftReach(nViewWidth)),
            TriangleWave(FloorDiv(nStep, 2), PixelShiftReach(nViewHeight))};
}

int64_t PixelShiftPeriod(int32_t nViewWidth, int32_t nViewHeight)
{
    const int64_t nAcross = 8 * int64_t{PixelShiftReach(nViewWidth)};
    const int64_t nDown = 8 * int64_t{PixelShiftReach(nViewHeight)};
    if (nAcross == 0 || nDown == 0)
        return nAcross + nDown == 0 ? 1 : nAcross + nDown;
    return std::lcm(nAcross, nDown);
}

ViewRect ShiftView(const ViewRect& view, const PixelShift& shift)
{
    return {view.nX + shift.nX, view.nY + shift.nY, view.nWidth, view.nHeight};
}

std::vector<ViewRect> PixelShiftSpill(const ViewRect& view, const PixelShift& shift)
{
    std::vector<ViewRect> strips;
    const ViewRect moved = ShiftView(view, shift);
    if (shift.nX > 0)
        strips.push_back({view.nX + view.nWidth, moved.nY, shift.nX, view.nHeight});
    else if (shift.nX < 0)
        strips.push_back({moved.nX, moved.nY, -shift.nX, view.nHeight});
    if (shift.nY > 0)
        strips.push_back({moved.nX, view.nY + view.nHeight, view.nWidth, shift.nY});
    else if (shift.nY < 0)
        strips.push_back({moved.nX, moved.nY, view.nWidth, -shift.nY});
    return strips;
}
