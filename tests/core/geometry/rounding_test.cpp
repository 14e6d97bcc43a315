/*
 * Tests roundHalfEven, which rounds to the nearest int32 with exact halves going to the even
 * neighbour, and imageToSurface, which scales an image coordinate by the zoom and rounds it the
 * same way.
 */
#include "core/geometry/rounding.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    // Only exact halves go to the even side: 25.5 becomes 26 because 26 is even, while 2.4999 and
    // 2.5001 round normally to 2 and 3.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {50.5, 50},  {25.5, 26}, {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

TEST(Rounding, OutOfRangeSaturatesAndNaNIsZero) {
    // Values beyond the int32 range clamp to its ends rather than wrapping, and NaN gives 0.
    EXPECT_EQ(roundHalfEven(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundHalfEven(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Rounding, ImageToSurfaceUsesTheZoom) {
    EXPECT_EQ(imageToSurface(3, 2.0f), 6);
    // Products that fall exactly on a half follow the even rule: 3 times 0.5 is 1.5 and becomes 2,
    // while 5 times 0.5 is 2.5 and becomes 2.
    EXPECT_EQ(imageToSurface(3, 0.5f), 2);  // 1.5 -> 2
    EXPECT_EQ(imageToSurface(5, 0.5f), 2);  // 2.5 -> 2
    EXPECT_EQ(imageToSurface(3, 1.5f), 4);  // 4.5 -> 4
    EXPECT_EQ(imageToSurface(5, 1.2f), 6);
}
