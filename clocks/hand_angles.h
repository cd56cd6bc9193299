// Hand angles of every clock, in degrees, from a time snapshot, and the alarm clock's head.
// In the y-down design units a positive angle turns clockwise on the screen; the offset turns a
// hand picture to twelve o'clock (+90 for pictures drawn along -x, -90 for pictures along +x).
#pragma once

constexpr double kOffsetHandPointsLeft = 90.0;
constexpr double kOffsetHandPointsRight = -90.0;

// The hour enters unreduced (0 to 23): hours h and h + 12 give the same position.
double HourHandAngle(int nHour, int nMinute, double dOffset);
double MinuteHandAngle(int nMinute, int nSecond, double dOffset);

// The alarm clock's head: +10 degrees (clockwise) in the first and third quarter of each second,
// -10 in the second and fourth, from the single-precision fraction of the elapsed seconds.
// The edges 0.25, 0.5 and 0.75 all give -10.
int HeadAngle(float fFraction);

// The wall clocks' pendulums: the sine of one full swing per elapsed second, from -1 to 1, in
// single precision. Each clock scales it to its own amplitude.
float PendulumSwing(float fSeconds);
