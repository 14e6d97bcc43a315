/*
 * Tests for DrawDirection and DrawEditRegion against a recording surface that logs each drawing
 * call as a line of text. The log checks the style colour, the shape kind and the coordinates
 * after zoom. The fixture page holds the two timing entries of resetWorkingPage plus one rectangle
 * region at index 2.
 */
#include "core/regions/region_drawing.h"

#include <gtest/gtest.h>

#include "core/geometry/outline.h"
#include "core/model/work.h"
#include "support/recording_surface.h"

namespace {

class RegionDrawing : public ::testing::Test {
protected:
    RegionDrawing() {
        resetWorkingPage(work);
        // RectToPolygon turns the corners into the closed five-point outline seen in the logs,
        // ending on its start point.
        page().directions.push_back(Direction::region(RectToPolygon({3, 3}, {10, 6})));
        // With the count at 3, indices 0 to 2 are valid, so index 3 and -1 fall outside the list.
        page().directionCount = 3;
    }
    WorkingPage& page() { return work.workingPage; }

    Work work;
    RecordingSurface surface;
};

TEST_F(RegionDrawing, IndexOutsideTheListDrawsNothing) {
    DrawDirection(surface, page(), 3, CommittedStyle);
    DrawDirection(surface, page(), -1, CommittedStyle);
    EXPECT_TRUE(surface.log.isEmpty());
}

// Hover style gives no output for a timing entry, but CommittedStyle still logs "erase", which
// also follows committed regions.
TEST_F(RegionDrawing, TimingEntriesDrawNothingButAPersistentCallRefreshes) {
    DrawDirection(surface, page(), 0, ListHoverStyle);
    EXPECT_TRUE(surface.log.isEmpty());
    DrawDirection(surface, page(), 1, CommittedStyle);
    EXPECT_EQ(surface.take(), QStringList{"erase"});
}

TEST_F(RegionDrawing, RegionAtZoomOnePointFiveRoundsHalvesToEven) {
    // zHi is the zoom factor applied to each coordinate before drawing.
    surface.zHi = 1.5f;
    DrawDirection(surface, page(), 2, CommittedStyle);
    // (3,3) -> 4.5 -> 4; (10,6) -> (15,9)
    EXPECT_EQ(surface.take(), (QStringList{"blue polyline (4,4) (15,4) (15,9) (4,9) (4,4)", "erase"}));
}

TEST_F(RegionDrawing, HatchedStylesFillAPolygon) {
    DrawDirection(surface, page(), 2, ListHoverStyle);
    EXPECT_EQ(surface.take(), QStringList{"hover polygon (3,3) (10,3) (10,6) (3,6) (3,3)"});
}

TEST_F(RegionDrawing, ANegatedRadiusIsDrawnAsACircle) {
    Direction circle;
    // A negative count marks a circle whose radius is its magnitude. At zoom 0.5 the centre
    // (100,50) becomes (50,25) and the radius 40 becomes 20.
    circle.pointCount = -40;
    circle.points = std::vector<Point>{{100, 50}};
    page().directions.push_back(circle);
    page().directionCount = 4;
    surface.zHi = 0.5f;
    DrawDirection(surface, page(), 3, ListHoverStyle);
    EXPECT_EQ(surface.take(), QStringList{"hover circle (50,25) r20"});
}

TEST_F(RegionDrawing, ACountBeyondThePointsDrawsOnlyThePointsThereAre) {
    // The count claims 50 points, but only the five stored points are drawn.
    page().directions[2].pointCount = 50;
    DrawDirection(surface, page(), 2, RedOutlineStyle);
    EXPECT_EQ(surface.take(), QStringList{"red polyline (3,3) (10,3) (10,6) (3,6) (3,3)"});
}

TEST(EditRegionDrawing, ByShape) {
    RecordingSurface surface;
    surface.zHi = 2.0f;
    EditRegion region;
    region.copies = {Direction::region({{1, 2}, {3, 4}})};
    DrawEditRegion(surface, region, RedOutlineStyle);
    // active is still 0, so nothing is drawn whatever the shape.
    EXPECT_TRUE(surface.log.isEmpty());  // no entry has begun

    region.active = 1;
    // At zoom 2 the points (1,2) and (3,4) become (2,4) and (6,8), and the shape alone picks the
    // call.
    const std::pair<std::uint8_t, QString> shapes[] = {{ShapeClosed, "red polygon (2,4) (6,8)"},
                                                       {ShapeOpen, "red polyline (2,4) (6,8)"},
                                                       {ShapeBox, "red box (2,4) (6,8)"}};
    for (const auto& [shape, line] : shapes) {
        region.shape = shape;
        DrawEditRegion(surface, region, RedOutlineStyle);
        EXPECT_EQ(surface.take(), QStringList{line});
    }
    region.shape = ShapeCircle;
    // A count of -7 gives a radius of 7 × 2 = 14 around the first point scaled to (2,4).
    region.copies[0].pointCount = -7;
    DrawEditRegion(surface, region, CommittedStyle);
    EXPECT_EQ(surface.take(), (QStringList{"blue circle (2,4) r14", "erase"}));
    // A count of zero gives no circle and, unlike the timing entry, no "erase" either.
    region.copies[0].pointCount = 0;
    DrawEditRegion(surface, region, CommittedStyle);
    EXPECT_TRUE(surface.log.isEmpty());
}

}  // namespace
