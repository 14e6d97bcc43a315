#include "core/geometry/inside_test.h"

#include <gtest/gtest.h>

#include "core/geometry/outline.h"

TEST(InsideTest, GridOfAHundredPixels) {
    struct Case {
        Point corner0, corner1;
        std::int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, {200, 200}, 140, 100, true},
        {{0, 0}, {200, 200}, 160, 100, false},  // 40 from the right edge: snaps onto it
        {{0, 0}, {200, 200}, 100, 160, false},  // likewise near the bottom
        {{0, 0}, {200, 200}, 40, 40, true},     // near the left and top edges: still inside
        {{0, 0}, {60, 40}, 30, 20, false},      // a region below the grid size
        {{0, 0}, {200, 200}, 201, 100, false},  // outside the bounds
        {{200, 200}, {0, 0}, 140, 100, true},   // corner order does not matter
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(RectToPolygon(c.corner0, c.corner1), c.x, c.y, 100), c.inside)
            << c.x << "," << c.y;
}

TEST(InsideTest, LeftAndTopBoundariesAreInsideRightAndBottomOutside) {
    const std::vector<Point> square = RectToPolygon({0, 0}, {4, 4});
    EXPECT_TRUE(PointInPolygon(square, 0, 2, 1));   // left
    EXPECT_TRUE(PointInPolygon(square, 2, 0, 1));   // top
    EXPECT_TRUE(PointInPolygon(square, 0, 0, 1));   // top-left corner
    EXPECT_FALSE(PointInPolygon(square, 4, 2, 1));  // right
    EXPECT_FALSE(PointInPolygon(square, 2, 4, 1));  // bottom
    EXPECT_TRUE(PointInPolygon(square, 3, 3, 1));
}

TEST(InsideTest, WindingRuleFillsOverlaps) {
    // A pentagram: the centre is wound twice, inside under the winding rule.
    const std::vector<Point> star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    EXPECT_TRUE(PointInPolygon(star, 50, 50, 1));
    // A square traced twice in opposite directions cancels out.
    const std::vector<Point> cancelled{{0, 0}, {10, 0}, {10, 10}, {0, 10},
                                       {0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_FALSE(PointInPolygon(cancelled, 5, 5, 1));
}

TEST(InsideTest, SlopedEdgesAreExact) {
    const std::vector<Point> triangle{{0, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(triangle, 2, 5, 1));
    EXPECT_FALSE(PointInPolygon(triangle, 6, 5, 1));
    EXPECT_FALSE(PointInPolygon(triangle, 5, 5, 1));  // on the sloped right side
}

TEST(InsideTest, BadInputIsOutside) {
    EXPECT_FALSE(PointInPolygon({}, 0, 0, 100));
    EXPECT_FALSE(PointInPolygon(RectToPolygon({0, 0}, {200, 200}), 100, 100, 0));
    const std::vector<Point> huge = RectToPolygon({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX});
    EXPECT_TRUE(PointInPolygon(huge, 0, 0, 1));
}
