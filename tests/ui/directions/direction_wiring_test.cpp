/*
 * Tests the direction wiring once attach() has joined it to the shell. The effect list window and
 * the direction list window must both fill, and the direction list must stay in step with the
 * editing session through a page load, a clear and an undo. Both windows must be wide enough for
 * their captions, and the number dialog's position must be kept in the layout file. The list,
 * shell, canvas, effects and prompter members come from the DirectionWiring fixture, and each test
 * calls attach() before it reads any of them.
 */
#include "ui/directions/direction_wiring.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>

#include "direction_wiring_fixture.h"
#include "support/jpeg_files.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/effect_list_widget.h"

namespace {

TEST_F(DirectionWiring, TheListsFillTheirWindowsWithTheShippedPictures) {
    attach();
    EXPECT_EQ(list->window(), shell->directionList());
    auto* effectList = shell->effectList()->findChild<EffectListWidget*>();
    ASSERT_NE(effectList, nullptr);
    // Needing at least six effects keeps the picture loop below from passing on a nearly empty
    // list.
    ASSERT_GE(effects.count(), 6);
    ASSERT_EQ(effectList->list().getDraggableListItemCount(), effects.count());
    for (int i = 0; i < effects.count(); ++i)
        EXPECT_FALSE(effectList->list().getDraggableListItem(i)->picture().isNull()) << i;

    // A new page image starts a page: the list shows its stop and move times.
    EXPECT_EQ(list->list().getDraggableListItemCount(), 0);
    // Loading a 300 x 200 page image at index 0 starts a page, which gives the list exactly two
    // timing items.
    canvas->SetPicLoad(writeJpeg(dir.file("page.jpg"), 300, 200), 0);
    ASSERT_EQ(list->list().getDraggableListItemCount(), 2);
    EXPECT_FALSE(list->list().getDraggableListItem(0)->picture().isNull());
    EXPECT_FALSE(list->list().getDraggableListItem(1)->picture().isNull());

    // "クリア" starts the page afresh, and the list with it.
    editEntries([](WorkingPage& page) {
        // The vector and directionCount are raised together, and the list then shows 3 items: the
        // page's two plus this one.
        page.directions.push_back(Direction::timing(KindEffect, 0));
        page.directionCount = 3;
    });
    EXPECT_EQ(list->list().getDraggableListItemCount(), 3) << "the list follows the session";
    // The clear button drops the added entry, so the list falls back to the two items a fresh page
    // has.
    panelButton("ComClear")->click();
    EXPECT_EQ(list->list().getDraggableListItemCount(), 2);
    // Undo brings the entries back, in the list too.
    panelAction("mnuEdit_undo")->trigger();
    EXPECT_EQ(list->list().getDraggableListItemCount(), 3);
}

// Unlike the first test, this one flushes posted events so that geometry and visibility are final
// before anything is measured.
TEST_F(DirectionWiring, TheEffectListShowsEveryShippedEffectAtItsDefaultSize) {
    attach();
    // What the event loop does next: the window lays out and shows its new list.
    QCoreApplication::sendPostedEvents();
    auto* effectList = shell->effectList()->findChild<EffectListWidget*>();
    ASSERT_NE(effectList, nullptr);
    ASSERT_TRUE(effectList->isVisible());
    // Exactly seven effects are expected here, which is stricter than the first test's lower
    // bound.
    ASSERT_EQ(effects.count(), 7) << "the effect files in data/moveData";
    DraggableList& list = effectList->list();
    const QWidget* view = list.findChild<QWidget*>("DraggableListView");
    for (int i = 0; i < effects.count(); ++i) {
        const DraggableListItem* item = list.getDraggableListItem(i);
        // Each item's rectangle is mapped into the view's coordinates and must lie wholly inside
        // the view, so no shipped effect is clipped at the default size.
        EXPECT_TRUE(view->rect().contains(QRect(item->mapTo(view, QPoint(0, 0)), item->size()))) << i;
    }
    // Because every item fits, the list needs neither scrollbar.
    EXPECT_FALSE(list.findChild<QScrollBar*>("DraggableListVScroll")->isVisible());
    EXPECT_FALSE(list.findChild<QScrollBar*>("DraggableListHScroll")->isVisible());

    // Both lists leave their captions room beside a close button on either side.
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The 64 extra pixels are room for a close button on either side, so a caption 100 px wide
    // needs a window at least 164 px wide.
    for (const QWidget* window :
         {static_cast<QWidget*>(shell->effectList()), static_cast<QWidget*>(shell->directionList())})
        EXPECT_GE(window->width(), title.horizontalAdvance(window->windowTitle()) + 64)
            << window->windowTitle().toStdString();
}

TEST_F(DirectionWiring, TheNumberDialogKeepsItsPlaceInTheLayoutFile) {
    attach();
    ShellDialogPlacement placement(*shell);
    {
        FormNumberInput dialog(prompter);
        placement.place(dialog);
        dialog.move(123, 45);
        placement.remember(dialog);
    }
    // The file stores the dialog under its object name at fifteen times its pixel position: 123 ×
    // 15 = 1845 and 45 × 15 = 675.
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormNumberInput\",1845,675"));
    FormNumberInput again(prompter);
    // A second dialog placed through the same placement gets the remembered pixel position back.
    placement.place(again);
    EXPECT_EQ(again.pos(), QPoint(123, 45));
}

}  // namespace
