// Hand angles from a time snapshot; the alarm clock's head angle from the second's fraction;
// the pendulums' swing.
#include "clocks/hand_angles.h"

#include <cmath>

double HourHandAngle(int nHour, int nMinute, double dOffset)
{
    return nHour * 360.0 / 12.0 + dOffset + (nMinute / 60.0) * 360.0 / 12.0;
}

double MinuteHandAngle(int nMinute, int nSecond, double dOffset)
{
    return (nSecond / 60.0) * 360.0 / 60.0 + nMinute * 360.0 / 60.0 + dOffset;
}

int HeadAngle(float fFraction)
{
    if (fFraction < 0.25f)
        return 10;
    if (fFraction > 0.5f && fFraction < 0.75f)
        return 10;
    return -10;
}

float PendulumSwing(float fSeconds)
{
    return std::sin(2.0f * fSeconds * 3.14159265f);
}
