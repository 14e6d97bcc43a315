/*
 * Exercises Session's region editing, through canvasMouse and the selection commands, on one
 * working page. The fixture loads a 400 x 300 image, replaces the page's entries in one
 * editEntries call and clears the undo stack, so each test counts only its own steps. mouse, click
 * and drag turn points into mouse events, and page and pointsOf read the result back. The cases
 * cover grip edits with tools 20 and 29, click selection among overlapping regions, cancelling a
 * drag, nudging, duplicating and deleting, the selection following its entry, and polygon drawing
 * with tool 0.
 */
#include "core/geometry/outline.h"
#include "core/session/session.h"
#include "support/jpeg_files.h"
#include "support/recording_surface.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<Point>;

// A page of 400 x 300 with a stop time, a square (100,100)-(200,200), a move
// time and a large square (0,0)-(300,300) behind nothing: the square is
// entry 1, the large one entry 3.
class RegionEditingTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so square, dir and prompter exist before session is
    // constructed and uses them.
    RegionEditingTest() : session(prompter, ProjectPlaces{{dir.path(), dir.path()}, dir.path()}) {
        session.loadPageImage(writeJpeg(dir.file(QStringLiteral("p.jpg")), 400, 300), true);
        session.editEntries([&] {
            WorkingPage& page = session.editableWorkingPage();
            page.directions = {Direction::timing(KindStopTime, 700), Direction::region(square),
                               Direction::timing(KindMoveTime, 300),
                               Direction::region(RectToPolygon({0, 0}, {300, 300}))};
            // directionCount must match the four entries just set.
            page.directionCount = 4;
            return true;
        });
        // Clearing the stack here keeps the setup out of every test's undo count.
        session.undoStack().clear();
    }

    void mouse(MouseAction action, int button, Point p) {
        session.canvasMouse(action, button, 0, surface, float(p.x), float(p.y));
    }
    void click(Point p) {
        mouse(MouseAction::Down, ButtonLeft, p);
        mouse(MouseAction::Up, ButtonLeft, p);
    }
    void drag(Point from, Point to) {
        mouse(MouseAction::Down, ButtonLeft, from);
        mouse(MouseAction::Move, ButtonLeft, to);
        mouse(MouseAction::Up, ButtonLeft, to);
    }
    const WorkingPage& page() const { return session.work().workingPage; }
    // Dereferences points, so index must name an entry that has them.
    Points pointsOf(int index) const { return *page().directions[std::size_t(index)].points; }

    const Points square = RectToPolygon({100, 100}, {200, 200});
    TempDir dir;
    ScriptedPrompter prompter;
    RecordingSurface surface;
    Session session;
};

struct EditCase {
    const char* name;
    int tool;
    Point from, to;
    Points expected;
};

class InPlaceEditTest : public RegionEditingTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InPlaceEditTest, ChangesTheRegionWhereItStandsAsOneUndoStep) {
    const EditCase& c = GetParam();
    session.setTool(c.tool);
    session.selectEntry(1);
    const WorkingPage before = page();
    drag(c.from, c.to);

    EXPECT_EQ(pointsOf(1), c.expected);
    EXPECT_EQ(page().directions[1].pointCount, int(c.expected.size()));
    EXPECT_EQ(page().directionCount, 4) << "no copy is added";
    EXPECT_EQ(page().directions[0], before.directions[0]);
    EXPECT_EQ(page().directions[2], before.directions[2]);
    EXPECT_EQ(session.selectedEntry(), 1);
    // The whole drag, however many moves it holds, is a single undo step.
    ASSERT_EQ(session.undoStack().count(), 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("領域の変更"));
    session.undoStack().undo();
    EXPECT_EQ(page(), before);
    EXPECT_EQ(session.selectedEntry(), 1) << "the selection stays on the region";
    session.undoStack().redo();
    EXPECT_EQ(pointsOf(1), c.expected);
}

// All cases start from the square (100,100)-(200,200). FirstVertex presses (102,98) near the
// corner (100,100) and drags by (-10,-20), so both the first and the last point become (90,80).
// EdgeMoves presses (150,101) on the top edge and moves both of its ends up by 10.
// ClosingEdgeMoves does the same for the left edge, the one that closes the outline back to the
// first point. With tool 29, a press on an edge adds a new vertex at the drop point (150,90),
// between (100,100) and (200,100). A press inside moves every point under either tool.
INSTANTIATE_TEST_SUITE_P(
    Grips, InPlaceEditTest,
    ::testing::Values(
        // The first vertex is also the last: the outline stays closed.
        EditCase{"FirstVertex", 20, {102, 98}, {92, 78}, {{90, 80}, {200, 100}, {200, 200}, {100, 200}, {90, 80}}},
        EditCase{"MiddleVertex", 29, {200, 200}, {230, 210}, {{100, 100}, {200, 100}, {230, 210}, {100, 200}, {100, 100}}},
        EditCase{"EdgeMoves", 20, {150, 101}, {150, 91}, {{100, 90}, {200, 90}, {200, 200}, {100, 200}, {100, 90}}},
        EditCase{"ClosingEdgeMoves", 20, {99, 150}, {89, 150}, {{90, 100}, {200, 100}, {200, 200}, {90, 200}, {90, 100}}},
        EditCase{"EdgeTakesANewVertex", 29, {150, 100}, {150, 90},
                 {{100, 100}, {150, 90}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}},
        EditCase{"InsideMovesAll", 20, {150, 150}, {160, 170},
                 {{110, 120}, {210, 120}, {210, 220}, {110, 220}, {110, 120}}},
        EditCase{"InsideMovesAllWithPointMoveToo", 29, {150, 150}, {140, 150},
                 {{90, 100}, {190, 100}, {190, 200}, {90, 200}, {90, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// (150,150) lies in both squares, so repeated clicks there alternate between 3 and 1. (250,250)
// lies only in the large square, and (350,250) lies in neither.
TEST_F(RegionEditingTest, ClicksSelectTheLastRegionUnderThePointerAndCycleThroughTheOthers) {
    session.setTool(20);
    click({150, 150});
    EXPECT_EQ(session.selectedEntry(), 3) << "the last in play order wins";
    click({150, 150});
    EXPECT_EQ(session.selectedEntry(), 1);
    click({150, 150});
    EXPECT_EQ(session.selectedEntry(), 3);
    click({250, 250});
    EXPECT_EQ(session.selectedEntry(), 3) << "only the large square lies there";
    click({350, 250});
    EXPECT_EQ(session.selectedEntry(), -1) << "a click on empty page clears";
    EXPECT_EQ(session.undoStack().count(), 0) << "selecting changes nothing";
}

TEST_F(RegionEditingTest, APressOnAnUnselectedRegionsVertexDragsItAtOnce) {
    session.setTool(20);
    // (300,300) is a corner of the unselected large square: one press both selects it and starts
    // dragging that corner by (20,10).
    drag({300, 300}, {320, 310});
    EXPECT_EQ(session.selectedEntry(), 3);
    EXPECT_EQ(pointsOf(3), (Points{{0, 0}, {300, 0}, {320, 310}, {0, 300}, {0, 0}}));
}

TEST_F(RegionEditingTest, AnotherButtonDuringADragPutsTheRegionBack) {
    session.setTool(20);
    session.selectEntry(1);
    mouse(MouseAction::Down, ButtonLeft, {150, 150});
    mouse(MouseAction::Move, ButtonLeft, {170, 150});
    // The right-button press in the middle of the left drag puts the square back, so the left
    // release that follows commits nothing.
    mouse(MouseAction::Down, ButtonRight, {170, 150});
    mouse(MouseAction::Up, ButtonLeft, {170, 150});
    EXPECT_EQ(pointsOf(1), square);
    EXPECT_EQ(session.undoStack().count(), 0);
}

TEST_F(RegionEditingTest, KeysDeleteDuplicateAndNudgeTheSelectedRegion) {
    session.selectEntry(1);
    ASSERT_TRUE(session.nudgeSelected(10, -1));
    // Nudging by (10,-1) moves every point, turning (100,100)-(200,200) into (110,99)-(210,199).
    EXPECT_EQ(pointsOf(1), (RectToPolygon({110, 99}, {210, 199})));
    ASSERT_TRUE(session.duplicateSelected());
    EXPECT_EQ(page().directionCount, 5);
    EXPECT_EQ(pointsOf(2), pointsOf(1)) << "the copy comes right after it";
    // The copy went in at 2, pushing the move time from 2 to 3.
    EXPECT_EQ(page().directions[3].kind, KindMoveTime);
    EXPECT_EQ(session.selectedEntry(), 2);
    ASSERT_TRUE(session.deleteSelected());
    EXPECT_EQ(page().directionCount, 4);
    EXPECT_EQ(session.selectedEntry(), -1);
    EXPECT_FALSE(session.deleteSelected()) << "nothing selected, nothing deleted";
    // Nudge, duplicate and delete each made one step; the refused delete added none.
    EXPECT_EQ(session.undoStack().count(), 3);
}

TEST_F(RegionEditingTest, TheSelectionFollowsItsRegionAndBelongsToItsPage) {
    session.selectEntry(1);
    session.editEntries([&] {
        WorkingPage& p = session.editableWorkingPage();
        // Rotating by two turns stop, square, move, large into move, large, stop, square.
        std::rotate(p.directions.begin(), p.directions.begin() + 2, p.directions.end());
        return true;
    });
    EXPECT_EQ(session.selectedEntry(), 3) << "the square moved from 1 to 3";
    session.undoStack().undo();
    EXPECT_EQ(session.selectedEntry(), 1);
    session.selectEntry(0);
    EXPECT_EQ(session.selectedEntry(), -1) << "a time entry is not a region to edit";
    session.selectEntry(1);
    session.storePage();
    EXPECT_EQ(session.selectedEntry(), -1) << "the next page starts without a selection";
}

TEST_F(RegionEditingTest, PolygonDrawingShowsARubberBandTakesBackspaceAndEscape) {
    session.setTool(0);
    session.clearSelection();
    for (const Point p : {Point{10, 10}, Point{60, 10}, Point{60, 50}}) click(p);
    surface.take();
    mouse(MouseAction::Move, ButtonNone, {30, 70});
    // With three vertices placed, a move with no button draws a rubber band from the last vertex
    // (60,50) to the pointer (30,70).
    EXPECT_TRUE(surface.log.contains(QStringLiteral("0/1/255/1/0 polyline (60,50) (30,70)"))) << surface.log.join('\n').toStdString();

    // removeLastVertex drops (60,50), and cancelDrawing then throws away what is left.
    EXPECT_TRUE(session.removeLastVertex(surface));
    EXPECT_TRUE(session.cancelDrawing(surface));
    EXPECT_FALSE(session.cancelDrawing(surface)) << "nothing left to cancel";
    EXPECT_EQ(page().directionCount, 4) << "a cancelled shape adds nothing";

    for (const Point p : {Point{10, 10}, Point{60, 10}, Point{60, 50}, Point{70, 60}}) click(p);
    // Drops (70,60), which leaves three vertices.
    EXPECT_TRUE(session.removeLastVertex(surface));
    click({12, 11});  // on the first vertex: closes
    ASSERT_EQ(page().directionCount, 5);
    // The closed polygon repeats its first vertex at the end and is appended as entry 4.
    EXPECT_EQ(pointsOf(4), (Points{{10, 10}, {60, 10}, {60, 50}, {10, 10}}));
}

}  // namespace
