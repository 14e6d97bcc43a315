#include "core/directions/direction_item_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace direction_item;

Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

TEST(DirectionItemGeometry, ThumbnailOfARectangle) {
    // 0.8 x 32 / 1000 = 0.0256; 100 -> 2.56 -> 3, then + 1.6 -> 4.6 -> 5.
    EXPECT_EQ(thumbnailPolygon(rect(0, 0, 100, 50), {1000, 500}, 32),
              (std::vector<Point>{{2, 2}, {5, 2}, {5, 3}, {2, 3}}));
}

TEST(DirectionItemGeometry, ScaleFollowsTheLargerSide) {
    EXPECT_DOUBLE_EQ(thumbnailScale({1000, 500}, 32), 0.0256);
    EXPECT_DOUBLE_EQ(thumbnailScale({500, 1000}, 32), 0.0256);
    EXPECT_DOUBLE_EQ(thumbnailScale({800, 800}, 30), 0.03);
    EXPECT_EQ(thumbnailScale({0, 500}, 32), 0);
    EXPECT_EQ(thumbnailScale({500, 0}, 32), 0);
    // No page size: every point lands on the offset.
    EXPECT_EQ(thumbnailPolygon(rect(0, 0, 100, 50), {}, 32), (std::vector<Point>(4, Point{2, 2})));
}

TEST(DirectionItemGeometry, RoundingIsHalfToEven) {
    // Page 1024 square, SH 10: s = 8 / 1024 exactly and the offset is 0.5, so
    // both roundings meet halves: 64 -> 0.5 -> 0 -> 0.5 -> 0, 192 -> 1.5 -> 2
    // -> 2.5 -> 2, 128 -> 1 -> 1.5 -> 2, 320 -> 2.5 -> 2 -> 2.5 -> 2.
    const Direction d = Direction::region({{64, 192}, {128, 320}, {64, 192}});
    EXPECT_EQ(thumbnailPolygon(d, {1024, 1024}, 10), (std::vector<Point>{{0, 2}, {2, 2}}));
}

TEST(DirectionItemGeometry, TooFewPointsDrawNothing) {
    EXPECT_TRUE(thumbnailPolygon(Direction::region({{5, 5}}), {100, 100}, 32).empty());
    EXPECT_TRUE(thumbnailPolygon(Direction::timing(KindStopTime, 10), {100, 100}, 32).empty());
    Direction claimsMore = rect(0, 0, 10, 10);
    claimsMore.pointCount = 40;  // more than the array holds: only the array counts
    EXPECT_EQ(thumbnailPolygon(claimsMore, {100, 100}, 32).size(), 4u);
}

TEST(DirectionItemGeometry, CircleStoredAsCentreAndRadius) {
    Direction circle = Direction::region({{500, 250}});
    circle.pointCount = -100;
    const ThumbnailCircle c = thumbnailCircle(circle, {1000, 500}, 32);
    EXPECT_DOUBLE_EQ(c.centre.x(), 500 * 0.0256 + 1.6);
    EXPECT_DOUBLE_EQ(c.centre.y(), 250 * 0.0256 + 1.6);
    EXPECT_DOUBLE_EQ(c.radius, 2.56);
}

TEST(DirectionItemGeometry, TextIsCentredRightOfTheIcon) {
    EXPECT_EQ(textOrigin({150, 32}, {40, 12}), QPointF(71, 10));
    EXPECT_EQ(textOrigin({150, 32}, {41, 13}), QPointF(70.5, 9.5));
}

}  // namespace
