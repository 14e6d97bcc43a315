/*
 * Drives the region engine through the shared EngineTest fixture by sending canvas events with a
 * tool mode, either one at a time with send() or as a list of steps with run(). Each test then
 * checks three things: the engine's current copy, the working page's direction list and the
 * recording surface's drawing log. The fixture's page holds two directions before anything is
 * committed, which is why unchanged counts read 2 and a single commit reads 3.
 */
#include "engine_fixture.h"

namespace {

// Keeps every picture handed to setBannerPicture, so a test can count the captures and look at
// their pixels.
class BannerRecorder : public BannerTarget {
public:
    void setBannerPicture(const QImage& picture) override { pictures.push_back(picture); }
    std::vector<QImage> pictures;
};

using RegionInputTest = EngineTest;

TEST_F(RegionInputTest, RouteRoundsImageCoordinatesHalfToEven) {
    surface.zHi = 2.0f;
    tools.toolMode = 2;
    // At zoom 2, surface pixel 101 maps to image 50.5 and pixel 51 to 25.5, which round half to
    // even to 50 and 26. Tool mode 2 puts both corners of the rectangle at the pressed point, so
    // the copy holds that point twice.
    engine.RouteCanvasMouse(MouseAction::Down, ButtonLeft, 0, surface, surface.PtoZ(101), surface.PtoZ(51));
    EXPECT_EQ(copyPoints(), (std::vector<Point>{{50, 26}, {50, 26}}));  // 50.5 -> 50, 25.5 -> 26
}

TEST_F(RegionInputTest, RectangleDragAppendsExactlyOneRegion) {
    run(rectangle(300, 200, 100, 50));
    ASSERT_EQ(directionCount(), 3);
    const Direction& d = lastDirection();
    EXPECT_EQ(d.kind, KindRegion);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(d.pointCount, 5);
    // The rectangle is stored as five points that close on the pressed corner, going along x
    // first, then y, then back.
    EXPECT_EQ(*d.points, (std::vector<Point>{{300, 200}, {100, 200}, {100, 50}, {300, 50}, {300, 200}}));
    EXPECT_EQ(work.workingPage.directions.size(), 3u);
    // After the commit the entry is cleared: an empty tool name and finished set to -1 mark it as
    // committed.
    EXPECT_TRUE(engine.editRegion().toolName.isEmpty());
    EXPECT_EQ(engine.editRegion().finished, -1);
}

TEST_F(RegionInputTest, SwitchingToolsDiscardsAnUnfinishedPolygon) {
    run({{0, D(10, 10)}, {0, D(50, 10)}, {0, D(50, 50)}});
    // Mode 1 selects the circle tool, and this first event under it empties the polygon's copy.
    send(1, M(60, 60));  // the next canvas event after choosing the circle
    EXPECT_EQ(engine.editRegion().toolName, CircleDragTool::name);
    EXPECT_EQ(copy().pointCount, 0);
    send(0, D(0, 0, ButtonRight));  // back to the polygon: nothing left to close
    EXPECT_EQ(directionCount(), 2);
}

TEST_F(RegionInputTest, AChangeOfSubCodeStartsAFreshEntry) {
    // BeginRegion answers false when it starts a fresh entry and true when the same tool and
    // sub-code carry on the open one.
    EXPECT_FALSE(engine.BeginRegion(FixedRectTool::name));
    EXPECT_TRUE(engine.BeginRegion(FixedRectTool::name));
    tools.toolSubCode = 55;
    EXPECT_FALSE(engine.BeginRegion(FixedRectTool::name));
    EXPECT_EQ(engine.editRegion().subCode, 55);
}

// Modes 20 and 29 edit the selected stored region in the session; the
// engine must neither move the copy it keeps nor append it again.
TEST_F(RegionInputTest, EditingModesLeaveTheEngineAlone) {
    // Each group of three is a press, a left drag and a release on one part of the shape; the last
    // group hovers and then right-clicks inside.
    const std::vector<ToolEvent> drags{D(200, 200), M(220, 220, ButtonLeft), U(220, 220),  // a vertex
                                       D(100, 1),   M(100, -9, ButtonLeft),  U(100, -9),   // an edge
                                       D(60, 60),   M(65, 70, ButtonLeft),   U(65, 70),    // the inside
                                       M(199, 199), D(60, 60, ButtonRight),  U(60, 60, ButtonRight)};
    struct Case {
        const char* name;
        std::vector<Step> before;
        bool entering;
    };
    // One case starts with no entry open and the other with a polygon half drawn, so the check on
    // entering() covers both states.
    const Case cases[] = {
        {"committed rectangle", rectangle(0, 0, 200, 200), false},
        {"polygon being drawn", {{0, D(0, 0)}, {0, D(200, 0)}, {0, D(200, 200)}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.before);
        const std::vector<Point> held = copyPoints();
        const int count = directionCount();
        // Cleared so that any drawing done by modes 20 or 29 would show up in the log.
        surface.log.clear();
        for (int mode : {20, 29})
            for (const ToolEvent& e : drags) EXPECT_EQ(send(mode, e), ToolResult::Handled) << mode;
        EXPECT_EQ(copyPoints(), held);
        EXPECT_EQ(directionCount(), count);
        EXPECT_EQ(engine.entering(), c.entering);
        EXPECT_TRUE(surface.log.isEmpty()) << surface.log.join(" | ").toStdString();
    }
}

TEST_F(RegionInputTest, CodesWithoutToolsAnswerHandledAndDoNothing) {
    // None of these mode codes has a tool; a press and a release in each must still answer
    // Handled, leave no entry active and draw nothing.
    for (int mode : {3, 5, 21, 255}) {
        EXPECT_EQ(send(mode, D(10, 10)), ToolResult::Handled);
        EXPECT_EQ(send(mode, U(10, 10)), ToolResult::Handled);
    }
    EXPECT_EQ(engine.editRegion().active, 0);
    EXPECT_TRUE(surface.log.isEmpty());
}

TEST_F(RegionInputTest, EncloseWholeImageCoversThePageAtAnyZoom) {
    surface.zHi = 0.5f;
    surface.surfaceSize = {320, 240};  // a 640 x 480 page
    engine.runEncloseWholeImage(surface);
    ASSERT_EQ(directionCount(), 3);
    // The page is stored in image coordinates from 1 to 640 and 1 to 480, while the drawing uses
    // surface coordinates from 0 to 320 and 0 to 240 at zoom 0.5.
    EXPECT_EQ(*lastDirection().points, (std::vector<Point>{{1, 1}, {640, 1}, {640, 480}, {1, 480}, {1, 1}}));
    EXPECT_EQ(surface.take(), (QStringList{"erase", "red polygon (0,0) (320,0) (320,240) (0,240) (0,0)",
                                           "blue polygon (0,0) (320,0) (320,240) (0,240) (0,0)", "erase"}));
}

TEST_F(RegionInputTest, BannerCaptureCopiesTheOutlinedAreaAndAddsNothing) {
    BannerRecorder banner;
    engine.setBannerTarget(&banner);
    surface.zHi = 2.0f;
    surface.backing = QImage(800, 600, QImage::Format_RGB32);
    surface.backing.fill(Qt::white);
    // The banner rectangle about image (100, 100) runs from (60, 70) to
    // (140, 130): surface (120, 140) to (280, 260) at zoom 2. Red above
    // surface y 200, blue below.
    const QRect area(QPoint(120, 140), QPoint(279, 259));
    // Paints the surface pixels under the banner area, so the captured picture can be checked for
    // which half is red and which is blue.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            surface.backing.setPixel(x, y, y < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // Sub-code 55 with mode 8 makes the fixed rectangle a banner. The move places the banner
    // around image (100, 100) and the press captures it.
    tools.toolSubCode = 55;
    send(8, M(100, 100));
    send(8, D(100, 100));

    EXPECT_EQ(directionCount(), 2);
    EXPECT_EQ(tools.toolMode, 0);
    EXPECT_EQ(tools.toolSubCode, 0);
    ASSERT_EQ(banner.pictures.size(), 1u);
    const QImage& picture = banner.pictures.front();
    // The 160 x 120 surface pixels at zoom 2 come back as an 80 x 60 picture in image size.
    // Picture row 2 lies in the red half and row 57 in the blue half.
    EXPECT_EQ(picture.size(), QSize(80, 60));
    EXPECT_EQ(picture.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(77, 57), qRgb(0, 0, 255));
    EXPECT_EQ(engine.editRegion().finished, 0);  // the entry is left as it was
    // The next event goes to the polygon tool and starts a fresh entry.
    send(tools.toolMode, M(5, 5));
    EXPECT_EQ(engine.editRegion().toolName, PolygonTool::name);
}

// With no banner target set, the capture still resets the tool mode and adds no direction.
TEST_F(RegionInputTest, BannerCaptureWithoutTargetStillEndsTheCapture) {
    tools.toolSubCode = 55;
    send(8, M(100, 100));
    send(8, D(100, 100));
    EXPECT_EQ(tools.toolMode, 0);
    EXPECT_EQ(directionCount(), 2);
}

TEST_F(RegionInputTest, FinishRegionWithAnEmptyCopyCommitsNothing) {
    // BeginRegion opens an entry without any points, so FinishRegion has nothing to commit or
    // draw.
    engine.BeginRegion(RectDragTool::name);
    engine.FinishRegion(surface);
    EXPECT_EQ(directionCount(), 2);
    EXPECT_TRUE(surface.log.isEmpty());
}

TEST_F(RegionInputTest, CommitAppendsAfterTheEntriesInUse) {
    // Raises the vector's size to 3 while the count stays at 2. The commit then writes into index
    // 2, over the stale entry, so both the size and the count end at 3.
    work.workingPage.directions.push_back(
        Direction::timing(KindStopTime, 5));  // stale storage past the count
    run(rectangle(0, 0, 10, 10));
    ASSERT_EQ(work.workingPage.directions.size(), 3u);
    EXPECT_EQ(directionCount(), 3);
    EXPECT_EQ(lastDirection().pointCount, 5);
}

}  // namespace
