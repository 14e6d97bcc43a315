// Selecting and correcting stored regions with real mouse and key events, on
// the canvas and in the direction list, as the program wires them.
#include "core/geometry/outline.h"
#include "direction_wiring_fixture.h"
#include "support/jpeg_files.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"

#include <QTest>

namespace {

using Points = std::vector<Point>;

// A 400 x 300 dark page: a stop time, the square (100,100)-(200,200), a move
// time and the square (0,0)-(300,300), shown at zoom 1 at the surface's origin.
class RegionSelection : public DirectionWiring {
protected:
    // SetUp loads a 400 x 300 page, replaces its entries with the four described above, then
    // clears the undo stack so that each test counts only its own steps. The surface takes focus
    // so the key clicks reach it.
    void SetUp() override {
        attach();
        canvas->SetPicLoad(writeJpeg(dir.file("page.jpg"), 400, 300, QColor(40, 40, 40)), 0);
        editEntries([](WorkingPage& page) {
            // The indices are 0 stop time, 1 small square, 2 move time and 3 large square, and the
            // later tests rely on these positions.
            page.directions = {Direction::timing(KindStopTime, 700), Direction::region(RectToPolygon({100, 100}, {200, 200})),
                               Direction::timing(KindMoveTime, 300), Direction::region(RectToPolygon({0, 0}, {300, 300}))};
            page.directionCount = 4;
        });
        session().undoStack().clear();
        surface().setFocus();
    }

    CanvasSurface& surface() { return canvas->surface(); }
    // pointsOf dereferences the entry's points, so it is meant only for region entries such as 1
    // and 3.
    Points pointsOf(int index) const { return *work().workingPage.directions[std::size_t(index)].points; }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&surface(), Qt::LeftButton, {}, from);
        // The move event is built by hand so that it carries the held left button in its buttons;
        // the drag handling sees the button still down between press and release.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), surface().mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&surface(), &move);
        QTest::mouseRelease(&surface(), Qt::LeftButton, {}, to);
    }
    bool highlighted(int position) {
        // An item counts as highlighted when its background equals
        // DirectionListWidget::kHighlight.
        return list->list().getDraggableListItem(position)->background() == QColor::fromRgb(DirectionListWidget::kHighlight);
    }
    // pixel grabs a single rendered pixel of the surface, which checks what is actually painted,
    // not just the model.
    QRgb pixel(QPoint at) { return surface().grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0); }
};

TEST_F(RegionSelection, CanvasAndListShowTheSameSelection) {
    session().setTool(20);
    // The point (150,150) lies inside both squares; entry 3 comes later in play order, so the
    // first click takes it.
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(session().selectedEntry(), 3) << "the last in play order under the pointer";
    EXPECT_TRUE(highlighted(3));
    EXPECT_EQ(qRed(pixel({300, 2})), 255) << "a white grip on the dark page";
    // A second click at the same point cycles down to the next region under the pointer, entry 1.
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(session().selectedEntry(), 1) << "a second click takes the one below";
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(3));

    // Clicking a region's item in the list selects that region, just as the canvas does.
    QTest::mouseClick(list->list().getDraggableListItem(3), Qt::LeftButton);
    EXPECT_EQ(session().selectedEntry(), 3);
    EXPECT_TRUE(highlighted(3));
    QTest::mouseClick(list->list().getDraggableListItem(0), Qt::LeftButton);
    EXPECT_EQ(session().selectedEntry(), 3) << "a time item is no region to select";
    // Escape clears the selection to -1 and removes the highlight from the list.
    QTest::keyClick(&surface(), Qt::Key_Escape);
    EXPECT_EQ(session().selectedEntry(), -1);
    EXPECT_FALSE(highlighted(3));
}

TEST_F(RegionSelection, DragsAndKeysCorrectTheRegionAndUndoGivesEachStepBack) {
    session().setTool(29);
    // The vertex at (200,200) moves by (+20,+30) to (220,230).
    drag({200, 200}, {220, 230});                            // a vertex of the small square
    // Dragging the midpoint of the top edge adds a vertex there at (150,80), so the polygon gains
    // one point.
    drag({150, 100}, {150, 80});                             // its top edge takes a vertex
    session().setTool(20);
    // The whole region moves by (+10,+10): (100,100) becomes (110,110), and so on for each point.
    drag({130, 170}, {140, 180});                            // the whole region
    // Shift+Right moves the region 10 right and Up moves it 1 up, so (110,110) ends at (120,109),
    // which matches corrected[0].
    QTest::keyClick(&surface(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&surface(), Qt::Key_Up);
    const Points corrected{{120, 109}, {170, 89}, {220, 109}, {240, 239}, {120, 209}, {120, 109}};
    EXPECT_EQ(pointsOf(1), corrected);
    EXPECT_EQ(work().workingPage.directionCount, 4);

    // Ctrl+D inserts a copy of the selected region right after it, at index 2, and the selection
    // moves to the copy.
    QTest::keyClick(&surface(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(work().workingPage.directionCount, 5);
    EXPECT_EQ(pointsOf(2), corrected);
    EXPECT_EQ(session().selectedEntry(), 2);
    EXPECT_TRUE(highlighted(2));
    // Delete removes the selected copy, which brings the count back to 4.
    QTest::keyClick(&surface(), Qt::Key_Delete);
    EXPECT_EQ(work().workingPage.directionCount, 4);

    QUndoStack& stack = session().undoStack();
    // The seven steps are the vertex drag, the edge drag, the whole drag, Shift+Right, Up, the
    // duplicate and the delete, each undoable on its own.
    EXPECT_EQ(stack.count(), 7);
    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(pointsOf(1), RectToPolygon({100, 100}, {200, 200}));
    while (stack.canRedo()) stack.redo();
    EXPECT_EQ(pointsOf(1), corrected);
    EXPECT_EQ(work().workingPage.directionCount, 4);
}

TEST_F(RegionSelection, APolygonClosesOnADoubleClickAndEscapeDropsAHalfDrawnOne) {
    session().setTool(0);
    for (const QPoint p : {QPoint(310, 10), QPoint(390, 10)}) QTest::mouseClick(&surface(), Qt::LeftButton, {}, p);
    // Escape drops the half-drawn polygon, so no region input is pending afterwards.
    QTest::keyClick(&surface(), Qt::Key_Escape);
    EXPECT_FALSE(session().regionInput().entering());

    for (const QPoint p : {QPoint(310, 10), QPoint(390, 10)}) QTest::mouseClick(&surface(), Qt::LeftButton, {}, p);
    // A double click: its first click, then the second as the double-click event.
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, QPoint(390, 90));
    // The double click closes the polygon without adding another vertex: the three clicked points
    // plus the first point again.
    QTest::mouseDClick(&surface(), Qt::LeftButton, {}, QPoint(390, 90));
    ASSERT_EQ(work().workingPage.directionCount, 5);
    EXPECT_EQ(pointsOf(4), (Points{{310, 10}, {390, 10}, {390, 90}, {310, 10}}));
    // The closing is one undo step, whose text names the addition of a region.
    EXPECT_EQ(session().undoStack().undoText(), QStringLiteral("領域の追加"));
}

}  // namespace
