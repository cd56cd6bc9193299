// The alarm clock's head angle over the quarters of a second and at their edges.
#include "clocks/hand_angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float Below(float f) { return std::nextafter(f, 0.0f); }
float Above(float f) { return std::nextafter(f, 1.0f); }

TEST(HeadAngle, TiltsByQuarterOfASecond)
{
    struct Case {
        float fFraction;
        int nDegrees;
    };
    // The single-precision neighbours of each edge show which side the edge itself falls on.
    const Case aCases[] = {
        {0.0f, 10},          {0.1f, 10},   {Below(0.25f), 10}, {0.25f, -10},
        {Above(0.25f), -10}, {0.3f, -10},  {Below(0.5f), -10}, {0.5f, -10},
        {Above(0.5f), 10},   {0.6f, 10},   {Below(0.75f), 10}, {0.75f, -10},
        {Above(0.75f), -10}, {0.99f, -10}, {Below(1.0f), -10},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(HeadAngle(c.fFraction), c.nDegrees) << std::hexfloat << c.fFraction;
}

} // namespace
