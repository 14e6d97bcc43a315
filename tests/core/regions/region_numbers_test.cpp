#include "core/regions/region_numbers.h"

#include <gtest/gtest.h>

#include "core/geometry/outline.h"
#include "support/recording_surface.h"

namespace {

Direction circle(Point centre, std::int32_t radius) {
    Direction d = Direction::region({centre});
    d.pointCount = -radius;
    return d;
}

// Two regions around a stop time and an effect, a region without points,
// and a circle; entries past the count are left-overs.
WorkingPage mixedPage() {
    WorkingPage page;
    page.directions = {Direction::region(RectToPolygon({40, 30}, {10, 60})),
                       Direction::timing(KindStopTime, 1000),
                       Direction::region({{7, 9}, {3, 12}, {5, 2}, {7, 9}}),
                       Direction::timing(KindEffect, 2),
                       Direction::region({}),
                       circle({100, 80}, 25),
                       Direction::region(RectToPolygon({1, 1}, {2, 2}))};
    page.directionCount = 6;
    return page;
}

TEST(RegionNumbers, OnlyRegionsCountInListOrder) {
    EXPECT_EQ(regionNumbers(mixedPage()), (std::vector<int>{1, 0, 2, 0, 3, 4}));
    WorkingPage overCounted = mixedPage();
    overCounted.directionCount = 40;  // more than the array holds
    EXPECT_EQ(regionNumbers(overCounted).size(), 7u);
    EXPECT_TRUE(regionNumbers(WorkingPage{}).empty());
}

TEST(RegionNumbers, TheNumberStandsAtTheBoundingBoxCorner) {
    const WorkingPage page = mixedPage();
    EXPECT_EQ(regionNumberAnchor(page.directions[0]), (Point{10, 30}));
    EXPECT_EQ(regionNumberAnchor(page.directions[2]), (Point{3, 2}));
    EXPECT_EQ(regionNumberAnchor(page.directions[4]), std::nullopt);
    EXPECT_EQ(regionNumberAnchor(page.directions[5]), (Point{75, 55}));
    // A radius from a damaged file never wraps the corner around.
    EXPECT_EQ(regionNumberAnchor(circle({-5, 10}, INT32_MAX)), (Point{INT32_MIN, 10 - INT32_MAX}));
}

TEST(RegionNumbers, OneLabelPerRegionWithPointsAtTheZoom) {
    RecordingSurface surface;
    surface.zHi = 1.5f;
    DrawRegionNumbers(surface, mixedPage());
    EXPECT_EQ(surface.take(), (QStringList{"label (15,45) 1", "label (4,3) 2", "label (112,82) 4"}));
}

}  // namespace
