#include "core/geometry/outline.h"

#include <gtest/gtest.h>

TEST(Outline, RectangleRunsCornerOtherXOppositeOtherYAndBack) {
    const std::vector<Point> expected{{300, 200}, {100, 200}, {100, 50}, {300, 50}, {300, 200}};
    EXPECT_EQ(RectToPolygon({300, 200}, {100, 50}), expected);
}

TEST(Outline, CircleHas33PointsClockwiseFromTheRight) {
    const std::vector<Point> circle = CircleToPolygon({100, 100}, 40, 32);
    ASSERT_EQ(circle.size(), 33u);
    EXPECT_EQ(circle[0], (Point{140, 100}));
    EXPECT_EQ(circle[8], (Point{100, 140}));  // 90 degrees, y downwards
    EXPECT_EQ(circle[16], (Point{60, 100}));
    EXPECT_EQ(circle[24], (Point{100, 60}));
    EXPECT_EQ(circle[32], circle[0]);
    // 11.25 degrees: cos 39.231..., sin 7.803...
    EXPECT_EQ(circle[1], (Point{139, 108}));
}

TEST(Outline, PointOnCircleWorksFromTheSinglePrecisionAngle) {
    // With the angle in single precision, 3 cos 60 degrees is 1.49999992 and
    // 3 cos 120 degrees is -1.50000015: neither is a half, so they round to 1
    // and -2 (an exact 1.5 would have gone to 2).
    EXPECT_EQ(PointOnCircle({0, 0}, 3, 60.0f), (Point{1, 3}));
    EXPECT_EQ(PointOnCircle({0, 0}, 3, 120.0f), (Point{-2, 3}));
    EXPECT_EQ(PointOnCircle({10, 10}, 0, 123.0f), (Point{10, 10}));
}

TEST(Outline, ZeroSegmentsGiveNoPoints) {
    EXPECT_TRUE(CircleToPolygon({0, 0}, 5, 0).empty());
}
