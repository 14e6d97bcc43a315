// Every row of the region tools' event tables, sent through the engine: the
// steps before set the state the row's condition needs, then the row's event
// is sent and its result, drawing, points and commits are checked.
#include <functional>
#include <optional>
#include <string>

#include "engine_fixture.h"

namespace {

using Points = std::vector<Point>;

// One event-table row: the mode and the steps that set up its condition, the event itself, and
// what the event must produce.
struct Row {
    std::string name;
    int mode;
    std::vector<Step> before;
    ToolEvent event;
    ToolResult result;
    // Expected drawing lines; each must start with the given text.
    QStringList drawn;
    // When left at nullopt, the copy's points are not checked.
    std::optional<Points> points = std::nullopt;  // the current copy's points in use afterwards
    // Compared with the change in directionCount() across the event only, not across the steps
    // before it.
    int added = 0;                                // Directions the event appended
    // The copy's pointCount after the event; the circle rows store a negative radius here, such as
    // -40 after dragging 40 pixels from the centre.
    std::optional<int> pointCount = std::nullopt;
    // Set before every step and before the event; 55 selects the banner sizes of the fixed
    // rectangle.
    int subCode = 0;
    // Written to the surface before the steps, so that every event in the row is mapped at this
    // zoom.
    float zoom = 1.0f;
    // Extra checks run last, given the work and the engine's edit region.
    std::function<void(const Work&, EditRegion&)> check = nullptr;
};

// Pairs every event with the same mode, which is how most rows build their steps.
std::vector<Step> in(int mode, std::initializer_list<ToolEvent> events) {
    std::vector<Step> steps;
    for (const ToolEvent& e : events) steps.push_back({mode, e});
    return steps;
}

// The last Direction is a closed 33-point circle outline starting at `first`.
std::function<void(const Work&, EditRegion&)> committedCircle(Point first) {
    // Looks only at the last direction, so it must be called after the row's commit has appended
    // it.
    return [first](const Work& work, EditRegion& region) {
        const Direction& d = work.workingPage.directions.back();
        // A committed circle outline has 33 points, the last repeating the first; the first point
        // lies on the circle at the dragged radius, for example (140, 100) for centre (100, 100)
        // and radius 40.
        ASSERT_EQ(d.pointCount, 33);
        ASSERT_EQ(d.points->size(), 33u);
        EXPECT_EQ(d.points->front(), first);
        EXPECT_EQ(d.points->back(), first);
        EXPECT_EQ(d.kind, KindRegion);
        EXPECT_EQ(d.value, 0);
        // The committed circle leaves the first copy empty.
        EXPECT_EQ(region.copies.front().pointCount, 0);  // nothing left to edit
    };
}

// One row per table row, kept one event per line for reading against the tables.
// clang-format off
const std::vector<Row> rows{
    // PolygonTool.
    {"Polygon_LeftPressLaysVertex", 0, {}, D(10, 20), ToolResult::Handled, {"red polyline (10,20)"}, Points{{10, 20}}},
    {"Polygon_LeftPressDrawsOpenLineWithoutErasing", 0, in(0, {D(10, 20)}), D(30, 20), ToolResult::Handled,
     {"red polyline (10,20) (30,20)"}, Points{{10, 20}, {30, 20}}},
    {"Polygon_RightPressWithTwoPointsDeclined", 0, in(0, {D(10, 10), D(50, 10)}), D(50, 50, ButtonRight),
     ToolResult::Declined, {}, Points{{10, 10}, {50, 10}}},
    {"Polygon_RightPressWithThreePointsCommitsFour", 0, in(0, {D(10, 10), D(50, 10), D(50, 50)}),
     D(0, 0, ButtonRight), ToolResult::Handled,
     {"red polygon (10,10) (50,10) (50,50) (10,10)", "blue polygon (10,10) (50,10) (50,50) (10,10)", "erase"},
     Points{{10, 10}, {50, 10}, {50, 50}, {10, 10}}, 1},
    {"Polygon_OtherButtonPressDeclined", 0, in(0, {D(10, 10)}), D(20, 20, 3), ToolResult::Declined, {},
     Points{{10, 10}}},
    {"Polygon_LeftDragLaysVertexAtEveryMove", 0, in(0, {D(10, 10)}), M(12, 15, ButtonLeft), ToolResult::Handled,
     {"red polyline (10,10) (12,15)"}, Points{{10, 10}, {12, 15}}},
    {"Polygon_MoveWithoutButtonDrawsALineToThePointer", 0, in(0, {D(10, 10)}), M(12, 15), ToolResult::Handled,
     {"erase", "red polyline (10,10)", "0/1/255/1/0 polyline (10,10) (12,15)"}, Points{{10, 10}}},
    {"Polygon_MoveWithoutButtonBeforeAVertexDeclined", 0, {}, M(12, 15), ToolResult::Declined, {}},
    {"Polygon_PressOnTheFirstVertexCloses", 0, in(0, {D(10, 10), D(50, 10), D(50, 50)}), D(13, 12),
     ToolResult::Handled, {"red polygon (10,10) (50,10) (50,50) (10,10)", "blue polygon (10,10) (50,10) (50,50) (10,10)", "erase"},
     Points{{10, 10}, {50, 10}, {50, 50}, {10, 10}}, 1},
    {"Polygon_ReleaseDeclined", 0, in(0, {D(10, 10)}), U(10, 10), ToolResult::Declined, {}, Points{{10, 10}}},
    {"Polygon_ToolMode4IsThePolygonToo", 4, {}, D(10, 20), ToolResult::Handled, {"red polyline (10,20)"},
     Points{{10, 20}}},

    // CircleDragTool.
    {"Circle_PressSetsCentreAndDrawsNothing", 1, {}, D(100, 100), ToolResult::Handled, {"erase"}, std::nullopt,
     0, -100},
    {"Circle_DragShowsZoomedRadius", 1, in(1, {D(100, 100)}), M(140, 100, ButtonLeft), ToolResult::Handled,
     {"erase", "red circle (200,200) r80"}, std::nullopt, 0, -40, 0, 2.0f},
    {"Circle_LeftMoveWithoutCentreDeclined", 1, {}, M(5, 5, ButtonLeft), ToolResult::Declined, {}},
    {"Circle_MoveWithoutLeftDrawsAndDeclines", 1, in(1, {D(100, 100)}), M(120, 100), ToolResult::Declined,
     {"red circle (100,100) r100"}, std::nullopt, 0, -100},
    {"Circle_SecondLeftPressRedraws", 1, in(1, {D(100, 100)}), D(150, 150), ToolResult::Handled,
     {"red circle (100,100) r100"}, std::nullopt, 0, -100},
    {"Circle_ReleaseCommits33Points", 1, in(1, {D(100, 100), M(140, 100, ButtonLeft)}), U(140, 100),
     ToolResult::Handled, {"erase", "red polygon (140,100) (139,108)", "blue polygon (140,100)", "erase"},
     Points{}, 1, 0, 0, 1.0f, committedCircle({140, 100})},
    {"Circle_ClickCommitsRadius1000", 1, in(1, {D(100, 100)}), U(100, 100), ToolResult::Handled,
     {"erase", "red polygon (1100,100)", "blue polygon (1100,100)", "erase"}, Points{}, 1, 0, 0, 1.0f,
     committedCircle({1100, 100})},
    {"Circle_ReleaseOnCentreAfterDragCommitsRadius1000", 1, in(1, {D(100, 100), M(140, 100, ButtonLeft)}),
     U(100, 100), ToolResult::Handled, {"erase", "red polygon (1100,100)", "blue polygon", "erase"}, Points{}, 1,
     0, 0, 1.0f, committedCircle({1100, 100})},
    {"Circle_RightReleaseDrawsAndDeclines", 1, in(1, {D(100, 100), M(140, 100, ButtonLeft)}),
     U(140, 100, ButtonRight), ToolResult::Declined, {"red circle (100,100) r40"}, std::nullopt, 0, -40},
    {"Circle_RightPressWhileDraggingCommitsLikeARelease", 1, in(1, {D(100, 100), M(140, 100, ButtonLeft)}),
     D(100, 130, ButtonRight), ToolResult::Handled, {"erase", "red polygon (130,100)", "blue polygon", "erase"},
     Points{}, 1, 0, 0, 1.0f, committedCircle({130, 100})},
    {"Circle_RightPressWithoutCircleHandled", 1, {}, D(5, 5, ButtonRight), ToolResult::Handled, {}},
    {"Circle_OtherButtonPressHandled", 1, {}, D(5, 5, 3), ToolResult::Handled, {}},

    // RectDragTool.
    {"Rect_LeftPressPutsBothCornersAtThePoint", 2, {}, D(300, 200), ToolResult::Handled, {"erase"},
     Points{{300, 200}, {300, 200}}},
    {"Rect_SecondLeftPressRedraws", 2, in(2, {D(300, 200), M(100, 50, ButtonLeft)}), D(120, 60),
     ToolResult::Handled, {"red box (300,200) (100,50)"}, Points{{300, 200}, {100, 50}}},
    {"Rect_RightPressWithoutRectDeclined", 2, {}, D(1, 1, ButtonRight), ToolResult::Declined, {}},
    {"Rect_RightPressDiscards", 2, in(2, {D(300, 200), M(100, 50, ButtonLeft)}), D(100, 50, ButtonRight),
     ToolResult::Handled, {}, Points{}},
    {"Rect_OtherButtonPressHandled", 2, {}, D(1, 1, 3), ToolResult::Handled, {}},
    {"Rect_LeftDragDrawsBox", 2, in(2, {D(300, 200)}), M(100, 50, ButtonLeft), ToolResult::Handled,
     {"erase", "red box (300,200) (100,50)"}, Points{{300, 200}, {100, 50}}},
    {"Rect_LeftMoveWithoutRectDeclined", 2, {}, M(5, 5, ButtonLeft), ToolResult::Declined, {}},
    {"Rect_MoveWithoutButtonDeclined", 2, in(2, {D(300, 200)}), M(5, 5), ToolResult::Declined, {},
     Points{{300, 200}, {300, 200}}},
    {"Rect_ReleaseCommitsFivePoints", 2, in(2, {D(300, 200), M(150, 80, ButtonLeft)}), U(100, 50),
     ToolResult::Handled,
     {"erase", "red polygon (300,200) (100,200) (100,50) (300,50) (300,200)",
      "blue polygon (300,200) (100,200) (100,50) (300,50) (300,200)", "erase"},
     Points{{300, 200}, {100, 200}, {100, 50}, {300, 50}, {300, 200}}, 1},
    {"Rect_ClickCommitsFiveCoincidingPoints", 2, in(2, {D(7, 7)}), U(7, 7), ToolResult::Handled,
     {"erase", "red polygon", "blue polygon", "erase"}, Points(5, Point{7, 7}), 1},
    {"Rect_ReleaseWithoutRectDeclined", 2, {}, U(5, 5), ToolResult::Declined, {}},
    {"Rect_RightReleaseDeclined", 2, in(2, {D(300, 200)}), U(5, 5, ButtonRight), ToolResult::Declined, {},
     Points{{300, 200}, {300, 200}}},

    // FixedRectTool.
    {"Fixed_MoveFollowsPointer", 8, {}, M(500, 400), ToolResult::Handled, {"erase", "red box (380,300) (620,500)"},
     Points{{380, 300}, {620, 500}}},
    {"Fixed_ClickCommitsTheFollowingRectangle", 8, in(8, {M(500, 400)}), D(510, 410), ToolResult::Handled,
     {"red box (380,300) (620,500)", "blue polygon (380,300) (620,300) (620,500) (380,500) (380,300)", "erase"},
     Points{{380, 300}, {620, 300}, {620, 500}, {380, 500}, {380, 300}}, 1},
    {"Fixed_AfterACommitOneMoveAndAClick", 8, in(8, {M(10, 10), D(10, 10), M(500, 400)}), D(500, 400),
     ToolResult::Handled, {"red box", "blue polygon (380,300) (620,300) (620,500) (380,500) (380,300)", "erase"},
     std::nullopt, 1},
    {"Fixed_PressWithoutRectanglePlaces640x400", 8, {}, D(1000, 800), ToolResult::Handled,
     {"erase", "red box (680,600) (1320,1000)"}, Points{{680, 600}, {1320, 1000}}},
    {"Fixed_RightPressWithoutRectangleDeclined", 8, {}, D(500, 400, ButtonRight), ToolResult::Declined, {}},
    {"Fixed_RightPressDiscards", 8, in(8, {M(500, 400)}), D(500, 400, ButtonRight), ToolResult::Handled, {},
     Points{}},
    {"Fixed_OtherButtonPressHandled", 8, {}, D(5, 5, 3), ToolResult::Handled, {}},
    {"Fixed_MoveWithButtonDeclined", 8, {}, M(500, 400, ButtonLeft), ToolResult::Declined, {}},
    {"Fixed_ReleaseHandled", 8, {}, U(500, 400, ButtonRight), ToolResult::Handled, {}},
    {"Fixed_Banner80x60", 8, {}, M(500, 400), ToolResult::Handled, {"erase", "red box (460,370) (540,430)"},
     std::nullopt, 0, std::nullopt, 55},
    {"Fixed_Banner120x90WithShift", 8, {}, M(500, 400, ButtonNone, ShiftKey), ToolResult::Handled,
     {"erase", "red box (440,355) (560,445)"}, std::nullopt, 0, std::nullopt, 55},
    {"Fixed_Banner160x120WithControl", 8, {}, M(500, 400, ButtonNone, ControlKey), ToolResult::Handled,
     {"erase", "red box (420,340) (580,460)"}, std::nullopt, 0, std::nullopt, 55},
    {"Fixed_Banner200x150WithShiftAndControl", 8, {}, D(500, 400, ButtonLeft, ShiftKey | ControlKey),
     ToolResult::Handled, {"erase", "red box (400,325) (600,475)"}, std::nullopt, 0, std::nullopt, 55},
};
// clang-format on

// Failures name the row instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Combines the engine fixture with one Row parameter for each test instance.
class ToolTable : public EngineTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ToolTable, Row) {
    const Row& row = GetParam();
    surface.zHi = row.zoom;
    // Builds the row's state before the event; the log and the direction count are sampled only
    // after this loop.
    for (const Step& s : row.before) {
        // Set again before each step because a banner capture resets toolSubCode to 0, and the
        // next step would otherwise run without the row's sub-code.
        tools.toolSubCode = row.subCode;
        send(s.mode, s.event);
    }
    // Clearing here leaves only the event's own drawing to compare.
    surface.log.clear();
    const int before = directionCount();
    // Set once more because the steps may have reset the sub-code.
    tools.toolSubCode = row.subCode;

    // The result must match the row's expectation: the region tools answer either Handled or
    // Declined.
    EXPECT_EQ(send(row.mode, row.event), row.result);

    const QStringList drawn = surface.take();
    // The sizes are checked first so that the loop below stays in range. Each expected line is
    // only a prefix, so a row can give "red polygon" without listing every point.
    ASSERT_EQ(drawn.size(), row.drawn.size()) << drawn.join(" | ").toStdString();
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_TRUE(drawn[i].startsWith(row.drawn[i]))
            << drawn[i].toStdString() << " vs " << row.drawn[i].toStdString();
    if (row.points) {
        EXPECT_EQ(copyPoints(), *row.points);
    }
    if (row.pointCount) {
        EXPECT_EQ(copy().pointCount, *row.pointCount);
    }
    // Steps that committed before the event are excluded, since before is read after them.
    EXPECT_EQ(directionCount() - before, row.added);
    // Every committed direction is a region with value 0 whose outline is closed, its first point
    // equal to its last.
    if (row.added > 0) {
        EXPECT_EQ(lastDirection().kind, KindRegion);
        EXPECT_EQ(lastDirection().value, 0);
        EXPECT_EQ(lastDirection().points->front(), lastDirection().points->back());
    }
    // Runs last, after the common checks, with the engine's current edit region.
    if (row.check) row.check(work, engine.editRegion());
}

// Each instance is named after row.name, so every name must be unique and made of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(RegionTools, ToolTable, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
