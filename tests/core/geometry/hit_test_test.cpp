/*
 * Tests bounding boxes, box containment and point distance on integer points.
 */
#include "core/geometry/hit_test.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HitTest, BoundsStartFromPointZero) {
    const std::vector<Point> pts{{5, 7}, {-3, 9}, {4, -2}};
    // The box is read as min x, min y, max x, max y: here x runs from -3 to 5 and y from -2 to 9.
    EXPECT_EQ(PointsBounds(pts), (Box{-3, -2, 5, 9}));
    // Both the far x edge and the far y edge count as inside.
    EXPECT_TRUE(BoxContains({0, 0, 10, 10}, 10, 0));
    EXPECT_TRUE(BoxContains({0, 0, 10, 10}, 0, 10));
    EXPECT_FALSE(BoxContains({0, 0, 10, 10}, 11, 5));
    EXPECT_FALSE(BoxContains({0, 0, 10, 10}, 5, -1));
}

TEST(HitTest, PointDistanceIsEuclideanWithoutOverflow) {
    EXPECT_FLOAT_EQ(PointDistance({0, 0}, {3, 4}), 5.0f);
    // The difference does not fit an int32.
    EXPECT_FLOAT_EQ(PointDistance({-2000000000, 0}, {2000000000, 0}), 4.0e9f);
}
