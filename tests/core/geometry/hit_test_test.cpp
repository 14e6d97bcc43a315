#include "core/geometry/hit_test.h"

#include <gtest/gtest.h>

#include "core/geometry/outline.h"

namespace {

const std::vector<Point> square = RectToPolygon({0, 0}, {100, 100});

}  // namespace

TEST(HitTest, BoundsStartFromPointZero) {
    const std::vector<Point> pts{{5, 7}, {-3, 9}, {4, -2}};
    EXPECT_EQ(PointsBounds(pts), (Box{-3, -2, 5, 9}));
    EXPECT_TRUE(BoxContains({0, 0, 10, 10}, 10, 0));
    EXPECT_TRUE(BoxContains({0, 0, 10, 10}, 0, 10));
    EXPECT_FALSE(BoxContains({0, 0, 10, 10}, 11, 5));
    EXPECT_FALSE(BoxContains({0, 0, 10, 10}, 5, -1));
}

TEST(HitTest, VertexMustBeStrictlyCloserThanTheTolerance) {
    const std::vector<Point> pts{{100, 100}, {200, 100}};
    EXPECT_EQ(HitVertex(103, 104, pts, 5), -1);  // distance exactly 5
    EXPECT_EQ(HitVertex(102, 104, pts, 5), 0);
    EXPECT_EQ(HitVertex(198, 100, pts, 5), 1);
    // The first index wins when two points coincide (a closed outline).
    EXPECT_EQ(HitVertex(1, 1, square, 5), 0);
    EXPECT_EQ(HitVertex(1, 1, {}, 5), -1);
}

TEST(HitTest, EdgeEllipseWithSlackTwo) {
    struct Case {
        Point p;
        std::optional<EdgeHit> expected;
    };
    const Case cases[] = {
        {{50, 10}, EdgeHit{0, 1}},  // top edge, inside the ellipse (|pa| + |pb| = 101.98)
        {{50, 11}, std::nullopt},   // 102.39: just outside
        {{101, 0}, EdgeHit{0, 1}},  // beyond the end point by slack / 2
        {{102, 0}, std::nullopt},
        {{0, 1}, EdgeHit{4, 0}},     // the zero-length closing edge holds within slack / 2 of point 0
        {{100, 50}, EdgeHit{1, 2}},  // right edge
        {{50, 95}, EdgeHit{2, 3}},   // bottom edge, 5 pixels away: within the ~10 pixel middle
    };
    for (const Case& c : cases) EXPECT_EQ(HitEdge(c.p, square, 2), c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(HitEdge({0, 0}, {}, 2), std::nullopt);
}

TEST(HitTest, NearSegmentAllowsAboutTenPixelsAtTheMiddleOfAHundredPixelEdge) {
    // sqrt((2 * 100 * 2 + 4) / 4) = 10.05
    EXPECT_TRUE(NearSegment({50, 10}, {0, 0}, {100, 0}, 2));
    EXPECT_FALSE(NearSegment({50, 11}, {0, 0}, {100, 0}, 2));
    EXPECT_FLOAT_EQ(PointDistance({0, 0}, {3, 4}), 5.0f);
}

TEST(HitTest, InsertPointShiftsTheRestUp) {
    std::vector<Point> pts{{1, 1}, {2, 2}};
    EXPECT_TRUE(InsertPoint({9, 9}, pts, 0));
    EXPECT_EQ(pts, (std::vector<Point>{{9, 9}, {1, 1}, {2, 2}}));
    EXPECT_TRUE(InsertPoint({8, 8}, pts, 3));
    EXPECT_EQ(pts.back(), (Point{8, 8}));
    EXPECT_FALSE(InsertPoint({7, 7}, pts, 5));
    EXPECT_FALSE(InsertPoint({7, 7}, pts, -1));
    EXPECT_EQ(pts.size(), 4u);
}
