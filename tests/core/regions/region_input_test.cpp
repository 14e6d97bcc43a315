#include "engine_fixture.h"

namespace {

class BannerRecorder : public BannerTarget {
public:
    void setBannerPicture(const QImage& picture) override { pictures.push_back(picture); }
    std::vector<QImage> pictures;
};

using RegionInputTest = EngineTest;

TEST_F(RegionInputTest, RouteRoundsImageCoordinatesHalfToEven) {
    surface.zHi = 2.0f;
    tools.toolMode = 2;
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
    EXPECT_EQ(*d.points, (std::vector<Point>{{300, 200}, {100, 200}, {100, 50}, {300, 50}, {300, 200}}));
    EXPECT_EQ(work.workingPage.directions.size(), 3u);
    EXPECT_TRUE(engine.editRegion().toolName.isEmpty());
    EXPECT_EQ(engine.editRegion().finished, -1);
}

TEST_F(RegionInputTest, SwitchingToolsDiscardsAnUnfinishedPolygon) {
    run({{0, D(10, 10)}, {0, D(50, 10)}, {0, D(50, 50)}});
    send(1, M(60, 60));  // the next canvas event after choosing the circle
    EXPECT_EQ(engine.editRegion().toolName, CircleDragTool::name);
    EXPECT_EQ(copy().pointCount, 0);
    send(0, D(0, 0, ButtonRight));  // back to the polygon: nothing left to close
    EXPECT_EQ(directionCount(), 2);
}

TEST_F(RegionInputTest, AChangeOfSubCodeStartsAFreshEntry) {
    EXPECT_FALSE(engine.BeginRegion(FixedRectTool::name));
    EXPECT_TRUE(engine.BeginRegion(FixedRectTool::name));
    tools.toolSubCode = 55;
    EXPECT_FALSE(engine.BeginRegion(FixedRectTool::name));
    EXPECT_EQ(engine.editRegion().subCode, 55);
}

TEST_F(RegionInputTest, PointerMoveWithTheRectangleToolLeavesNothingToMove) {
    run(rectangle(0, 0, 200, 200));
    send(2, M(500, 500));
    surface.log.clear();
    EXPECT_EQ(send(20, D(100, 100)), ToolResult::Handled);  // handled with no effect
    send(20, M(120, 120, ButtonLeft));
    send(20, U(120, 120));
    EXPECT_EQ(directionCount(), 3);
    EXPECT_TRUE(surface.log.isEmpty());
}

TEST_F(RegionInputTest, MoveToolDragsTheJustCommittedRectangle) {
    run(rectangle(0, 0, 200, 200));
    run({{20, D(100, 100)}, {20, M(130, 110, ButtonLeft)}, {20, U(130, 110)}});
    ASSERT_EQ(directionCount(), 4);
    EXPECT_EQ(*work.workingPage.directions[2].points,
              (std::vector<Point>{{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}));
    EXPECT_EQ(*lastDirection().points,
              (std::vector<Point>{{30, 10}, {230, 10}, {230, 210}, {30, 210}, {30, 10}}));
}

TEST_F(RegionInputTest, MoveToolPicksVertexThenEdgeThenWholeRegionAndEachReleaseAppends) {
    run(rectangle(0, 0, 200, 200));
    run({{20, D(200, 200)}, {20, M(220, 220, ButtonLeft)}, {20, U(220, 220)}});  // vertex 2
    EXPECT_EQ(*lastDirection().points, (std::vector<Point>{{0, 0}, {200, 0}, {220, 220}, {0, 200}, {0, 0}}));
    run({{20, D(100, 1)}, {20, M(100, -9, ButtonLeft)}, {20, U(100, -9)}});  // the top edge
    EXPECT_EQ(*lastDirection().points,
              (std::vector<Point>{{0, -10}, {200, -10}, {220, 220}, {0, 200}, {0, -10}}));
    run({{20, D(60, 60)}, {20, M(65, 70, ButtonLeft)}, {20, U(65, 70)}});  // the whole region
    EXPECT_EQ(*lastDirection().points, (std::vector<Point>{{5, 0}, {205, 0}, {225, 230}, {5, 210}, {5, 0}}));
    EXPECT_EQ(directionCount(), 6);
}

TEST_F(RegionInputTest, NothingToEditBeforeTheFirstRegion) {
    EXPECT_EQ(send(20, D(10, 10)), ToolResult::Declined);
    EXPECT_EQ(send(29, M(10, 10)), ToolResult::Declined);
    EXPECT_EQ(send(20, U(10, 10, ButtonRight)), ToolResult::Declined);
    EXPECT_TRUE(surface.log.isEmpty());
    EXPECT_EQ(engine.editRegion().active, 0);
}

TEST_F(RegionInputTest, ARightClickBeforeAnyDragMovesNothing) {
    run(rectangle(10, 10, 200, 200));
    const std::vector<Point> before = copyPoints();
    send(20, D(50, 50, ButtonRight));
    send(20, U(50, 50, ButtonRight));
    send(29, U(50, 50, ButtonRight));
    EXPECT_EQ(copyPoints(), before);
    EXPECT_EQ(directionCount(), 3);
}

TEST_F(RegionInputTest, StaleDragStateOfAnEarlierRegionIsIgnored) {
    // An eight-point polygon, its last vertex dragged, then a region move.
    run({{0, D(0, 0)},
         {0, D(100, 0)},
         {0, D(200, 0)},
         {0, D(300, 0)},
         {0, D(300, 300)},
         {0, D(200, 300)},
         {0, D(100, 300)},
         {0, D(0, 300)},
         {0, D(0, 0, ButtonRight)}});
    run({{20, D(0, 300)}, {20, M(0, 310, ButtonLeft)}, {20, U(0, 310)}});
    run({{20, D(150, 100)}, {20, M(160, 100, ButtonLeft)}, {20, U(160, 100)}});
    // A new, smaller region; a right click with the move tool finds no drag to undo.
    run(rectangle(0, 0, 200, 200));
    const std::vector<Point> fresh = copyPoints();
    send(20, D(150, 150, ButtonRight));
    EXPECT_EQ(send(20, U(150, 150, ButtonRight)), ToolResult::Declined);
    EXPECT_EQ(copyPoints(), fresh);
    EXPECT_EQ(engine.editRegion().current, 0);
}

TEST_F(RegionInputTest, InsertedPointIsCommittedByTheLeftRelease) {
    run(rectangle(0, 0, 200, 100));
    run({{29, D(100, 1)}, {29, M(100, -30, ButtonLeft)}, {29, U(100, -30)}});
    EXPECT_EQ(lastDirection().pointCount, 6);
    EXPECT_EQ((*lastDirection().points)[1], (Point{100, -30}));
}

TEST_F(RegionInputTest, CircleLeavesNothingToEdit) {
    run({{1, D(100, 100)}, {1, M(140, 100, ButtonLeft)}, {1, U(140, 100)}});
    EXPECT_EQ(send(20, D(140, 100)), ToolResult::Declined);
    EXPECT_EQ(directionCount(), 3);
}

TEST_F(RegionInputTest, CodesWithoutToolsAnswerHandledAndDoNothing) {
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
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            surface.backing.setPixel(x, y, y < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    tools.toolSubCode = 55;
    send(8, M(100, 100));
    send(8, D(100, 100));

    EXPECT_EQ(directionCount(), 2);
    EXPECT_EQ(tools.toolMode, 0);
    EXPECT_EQ(tools.toolSubCode, 0);
    ASSERT_EQ(banner.pictures.size(), 1u);
    const QImage& picture = banner.pictures.front();
    EXPECT_EQ(picture.size(), QSize(80, 60));
    EXPECT_EQ(picture.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(77, 57), qRgb(0, 0, 255));
    EXPECT_EQ(engine.editRegion().finished, 0);  // the entry is left as it was
    // The next event goes to the polygon tool and starts a fresh entry.
    send(tools.toolMode, M(5, 5));
    EXPECT_EQ(engine.editRegion().toolName, PolygonTool::name);
}

TEST_F(RegionInputTest, BannerCaptureWithoutTargetStillEndsTheCapture) {
    tools.toolSubCode = 55;
    send(8, M(100, 100));
    send(8, D(100, 100));
    EXPECT_EQ(tools.toolMode, 0);
    EXPECT_EQ(directionCount(), 2);
}

TEST_F(RegionInputTest, FinishRegionWithAnEmptyCopyCommitsNothing) {
    engine.BeginRegion(RectDragTool::name);
    engine.FinishRegion(surface);
    EXPECT_EQ(directionCount(), 2);
    EXPECT_TRUE(surface.log.isEmpty());
}

TEST_F(RegionInputTest, CommitAppendsAfterTheEntriesInUse) {
    work.workingPage.directions.push_back(
        Direction::timing(KindStopTime, 5));  // stale storage past the count
    run(rectangle(0, 0, 10, 10));
    ASSERT_EQ(work.workingPage.directions.size(), 3u);
    EXPECT_EQ(directionCount(), 3);
    EXPECT_EQ(lastDirection().pointCount, 5);
}

}  // namespace
