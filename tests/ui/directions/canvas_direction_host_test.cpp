/*
 * Checks that the canvas-backed direction host gives the direction list its page thumbnail, shows
 * and removes hover outlines on the work canvas, and erases a trashed region from it. Each test
 * builds a CanvasAndList, which loads a 200 x 100 JPEG page, adds a region as the entry at
 * position 2, redraws the canvas and then rebuilds the list. The tests then send synthetic Qt
 * events to list items or the trash icon and read single pixels back from the canvas surface.
 */
#include "ui/directions/canvas_direction_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>

#include "core/directions/effect.h"
#include "core/geometry/outline.h"
#include "core/regions/region_drawing.h"
#include "core/regions/tool_state.h"
#include "support/jpeg_files.h"
#include "support/scripted_number_asker.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/canvas/work_canvas.h"
#include "ui/directions/direction_list_widget.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/tool_strip_icons.h"

namespace {

// The work canvas with a 200 x 100 page holding one region after its two
// timing entries, and the direction list beside it.
struct CanvasAndList {
    TempDir dir;
    ScriptedPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    Work& work = session.workInPlace();
    WorkCanvas canvas{session, prompter};
    CanvasDirectionHost host{canvas, work.workingPage};
    EffectList effects;
    ScriptedNumberAsker asker;
    // Members are built in declaration order, so the session, work, canvas and host all exist
    // before the list that takes the host.
    DirectionListWidget list{work.workingPage, effects, {}, asker, host};

    CanvasAndList() {
        canvas.resize(512, 412);
        canvas.show();
        list.resize(200, 300);
        list.show();
        canvas.SetPicLoad(writeJpeg(dir.file("page.jpg"), 200, 100), 0);
        work.workingPage.directions.push_back(Direction::region(RectToPolygon({10, 10}, {50, 40})));
        // A count of 3 makes the pushed region the entry at position 2, the one the tests hover
        // and trash.
        work.workingPage.directionCount = 3;
        // The redraw paints the region's blue edge before the rebuild makes one list item per
        // entry.
        canvas.RedrawWorkCanvas();
        list.rebuildDirectionList();
    }
    // The pointer moving over the item at `position`, no button held.
    void hover(int position) {
        QWidget* item = list.list().getDraggableListItem(position);
        // A move with no button held is a hover, not a drag; the global position is mapped from
        // the same item-local point.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), item->mapToGlobal(QPointF(30, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(item, &move);
    }
    void leave(int position) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list.list().getDraggableListItem(position), &leave);
    }
    // shown grabs the surface as painted, overlays included, while stored reads its persistent
    // area, so a test can tell a real erase from a hidden outline.
    QColor shown(QPoint at) {
        return canvas.surface().grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    }
    QColor stored(QPoint at) {
        return canvas.surface().persistentArea(QRect(at, QSize(1, 1))).pixelColor(0, 0);
    }
};

TEST(CanvasDirectionHost, ThumbnailsShowTheCanvasPagePicture) {
    CanvasAndList c;
    EXPECT_EQ(c.host.pageImageSize(), QSize(200, 100));
    const QImage miniature = c.host.pagePreview(32);
    EXPECT_EQ(miniature.size(), QSize(32, 16));
    // An equal cache key means the same image data came back, not a second rendering.
    EXPECT_EQ(c.host.pagePreview(32).cacheKey(), miniature.cacheKey()) << "made once";
    // The 200 x 100 page fills 32 x 16 at (0, 8); the region (10,10)-(50,40)
    // covers (1.6, 9.6)-(8, 14.4) of it.
    const QImage& d = c.list.list().getDraggableListItem(2)->drawing();
    // (20, 16) lies inside the page but right of the region, so it stays white.
    EXPECT_EQ(d.pixelColor(20, 16), QColor(Qt::white));
    const QColor tinted = d.pixelColor(5, 12);
    // (5, 12) lies inside the region, so its red drops while blue stays high.
    EXPECT_LT(tinted.red(), 200);
    EXPECT_GT(tinted.blue(), 200);
}

TEST(CanvasDirectionHost, HoveringARegionOutlinesItInRed) {
    CanvasAndList c;
    // x = 10 is the region's left edge and y = 25 lies between 10 and 40.
    EXPECT_EQ(c.shown({10, 25}), QColor(Qt::blue));
    c.hover(2);
    EXPECT_EQ(c.shown({10, 25}), QColor(Qt::red));
    // Hovering a time takes the outline away again.
    c.hover(0);
    EXPECT_EQ(c.shown({10, 25}), QColor(Qt::blue));
}

TEST(CanvasDirectionHost, LeavingTheItemTakesOnlyTheOutlineAway) {
    CanvasAndList c;
    c.hover(2);
    ASSERT_EQ(c.shown({10, 25}), QColor(Qt::red));
    c.leave(2);
    EXPECT_EQ(c.shown({10, 25}), QColor(Qt::blue));

    // With no outline shown, leaving keeps what else is drawn for the moment.
    c.canvas.surface().drawOutline({SurfaceOutline::Form::Polyline, {{100, 57}, {100, 63}}}, RedOutlineStyle);
    // The polyline from (100, 57) to (100, 63) passes through (100, 60).
    ASSERT_EQ(c.shown({100, 60}), QColor(Qt::red));
    c.leave(2);
    EXPECT_EQ(c.shown({100, 60}), QColor(Qt::red));
}

TEST(CanvasDirectionHost, TheTrashTakesTheRegionOffTheCanvas) {
    CanvasAndList c;
    // The region editor holds a copy of the same region, so the test can check that the trash
    // resets it to no points.
    c.canvas.regionInput().editRegion().currentCopy() = Direction::region(RectToPolygon({10, 10}, {50, 40}));
    ASSERT_EQ(c.stored({10, 25}), QColor(Qt::blue));

    QMimeData data;
    // Tag "2" with position 2 names the region entry as the dragged item.
    writeDragSource(data, {"2", 2});
    QWidget& trash = c.list.trashIcon();
    QDragEnterEvent enter({5, 5}, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&trash, &enter);
    QDropEvent drop({5, 5}, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&trash, &drop);

    // The count falls from 3 to 2.
    EXPECT_EQ(c.work.workingPage.directionCount, 2);
    EXPECT_EQ(c.list.list().getDraggableListItemCount(), 2);
    // The region is gone from the persistent layer, not just covered.
    EXPECT_NE(c.stored({10, 25}), QColor(Qt::blue));
    EXPECT_EQ(c.canvas.regionInput().editRegion().currentCopy().pointCount, 0);
}

}  // namespace
