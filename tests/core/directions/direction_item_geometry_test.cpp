/*
 * Checks how a page's size is fitted into an item's square icon, how region points and circles are
 * scaled into that frame, and where the badge and text sit to the right of the icon.
 * thumbnailFrame is computed once per page and passed to thumbnailPolygon and thumbnailCircle, so
 * its scale governs every mapped point. A zero-sized page gives an empty frame, and nothing is
 * drawn into it.
 */
#include "core/directions/direction_item_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace direction_item;

// Five points, the last closing back on the first; the expected polygons below hold four points
// for these five.
Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// The scale is 32 over the longer side. For 3648 by 5472, 3648 × 32 / 5472 ≈ 21.3 gives width 21
// at x 5. For 100000 by 10, the height scales to 0.0032 but keeps 1, at y 15. A zero side gives an
// empty frame.
TEST(DirectionItemGeometry, ThePageFillsTheSquareCentred) {
    const struct {
        QSize page;
        QRect frame;
    } cases[] = {
        {{1000, 500}, {0, 8, 32, 16}},   // landscape: full width, centred vertically
        {{3648, 5472}, {5, 0, 21, 32}},  // a 20-megapixel portrait page
        {{800, 800}, {0, 0, 32, 32}},
        {{100000, 10}, {0, 15, 32, 1}},  // a sliver keeps one pixel
        {{0, 500}, {}},
        {{500, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << "x" << c.page.height());
        const ThumbnailFrame frame = thumbnailFrame(c.page, 32);
        EXPECT_EQ(frame.page, c.frame);
        EXPECT_EQ(frame.isEmpty(), c.frame.isEmpty());
    }
}

TEST(DirectionItemGeometry, RegionPointsMapIntoTheFrame) {
    // 1000 x 500 into 32 x 16 at (0, 8): 0.032 item pixels per page pixel.
    const ThumbnailFrame frame = thumbnailFrame({1000, 500}, 32);
    EXPECT_EQ(thumbnailPolygon(rect(0, 0, 1000, 500), frame),
              QPolygonF({QPointF(0, 8), QPointF(32, 8), QPointF(32, 24), QPointF(0, 24)}));
    // 250 × 0.032 = 8, and 125 × 0.032 + 8 = 12 once the frame's top of 8 is added.
    EXPECT_EQ(thumbnailPolygon(rect(250, 125, 500, 250), frame),
              QPolygonF({QPointF(8, 12), QPointF(16, 12), QPointF(16, 16), QPointF(8, 16)}));
    // No page size: nothing to map into.
    EXPECT_TRUE(thumbnailPolygon(rect(0, 0, 100, 50), thumbnailFrame({}, 32)).isEmpty());
}

TEST(DirectionItemGeometry, TooFewPointsDrawNothing) {
    const ThumbnailFrame frame = thumbnailFrame({100, 100}, 32);
    EXPECT_TRUE(thumbnailPolygon(Direction::region({{5, 5}}), frame).isEmpty());
    EXPECT_TRUE(thumbnailPolygon(Direction::timing(KindStopTime, 10), frame).isEmpty());
    Direction claimsMore = rect(0, 0, 10, 10);
    claimsMore.pointCount = 40;  // more than the array holds: only the array counts
    EXPECT_EQ(thumbnailPolygon(claimsMore, frame).size(), 4);
}

// With a single point and a negative count, the count's size is the radius in page pixels: 100 ×
// 0.032 = 3.2. The centre 500, 250 maps to 16 and 250 × 0.032 + 8 = 16.
TEST(DirectionItemGeometry, CircleStoredAsCentreAndRadius) {
    Direction circle = Direction::region({{500, 250}});
    circle.pointCount = -100;
    const ThumbnailCircle c = thumbnailCircle(circle, thumbnailFrame({1000, 500}, 32));
    EXPECT_DOUBLE_EQ(c.centre.x(), 16);
    EXPECT_DOUBLE_EQ(c.centre.y(), 16);
    EXPECT_DOUBLE_EQ(c.radius, 3.2);
    // A count of 1 gives no radius.
    circle.pointCount = 1;
    EXPECT_EQ(thumbnailCircle(circle, thumbnailFrame({1000, 500}, 32)).radius, 0);
}

TEST(DirectionItemGeometry, TheBadgeSitsRightOfTheIconAndHoldsItsText) {
    // One digit: a round badge; more digits: wider, never over the icon column.
    EXPECT_EQ(badgeRect({150, 32}, {7, 14}), QRectF(36, 8, 16, 16));
    // The badge is 16 high, centred at y 8 in the 32 row and starting at x 36 past the icon. A
    // 21-wide text makes it 29 wide, 8 more than the text.
    EXPECT_EQ(badgeRect({150, 32}, {21, 14}), QRectF(36, 8, 29, 16));
}

TEST(DirectionItemGeometry, TextIsCentredRightOfTheIcon) {
    // Text is centred in the 118 pixels right of the 32-pixel icon without rounding: 32 + (118 −
    // 41) / 2 = 70.5, and (32 − 13) / 2 = 9.5.
    EXPECT_EQ(textOrigin({150, 32}, {40, 12}), QPointF(71, 10));
    EXPECT_EQ(textOrigin({150, 32}, {41, 13}), QPointF(70.5, 9.5));
}

}  // namespace
