// Hand angles from a time snapshot.
#include "clocks/hand_angles.h"

double HourHandAngle(int nHour, int nMinute, double dOffset)
{
    return nHour * 360.0 / 12.0 + dOffset + (nMinute / 60.0) * 360.0 / 12.0;
}

double MinuteHandAngle(int nMinute, int nSecond, double dOffset)
{
    return (nSecond / 60.0) * 360.0 / 60.0 + nMinute * 360.0 / 60.0 + dOffset;
}
