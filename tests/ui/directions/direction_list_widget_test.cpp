/*
 * Checks DirectionListWidget against a RecordingDirectionHost, which records redraws, edit-region
 * resets, overlays and overlay hides, and a ScriptedNumberAsker, which answers and logs time
 * questions. ListWindow writes solid-colour BMP icons, fills a WorkingPage, then builds, sizes,
 * shows and rebuilds the widget, so each item's picture can be told by one pixel. Tests send
 * synthetic drag, drop and mouse events: a drop acts only after the pointer has crossed the list
 * body and a separator gap was chosen, and it then inserts or moves entries in page.directions.
 * Results are read from item pictures, painted drawings, backgrounds, scroll bars and the host's
 * records.
 */
#include "ui/directions/direction_list_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "core/directions/direction_item_geometry.h"
#include "core/directions/effect.h"
#include "support/jpeg_files.h"
#include "support/recording_direction_host.h"
#include "support/scripted_number_asker.h"
#include "support/temp_dir.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/tool_strip_icons.h"

namespace {

// The polygon is closed by repeating the first corner, five points in all.
Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A solid fill lets a test name an icon by the colour of any one pixel.
QImage iconOf(QColor colour) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

Effect effectNamed(const QString& name, const QString& iconPath) {
    Effect effect;
    effect.name = name;
    effect.iconPath = iconPath;
    return effect;
}

// The direction list over a working page, with real icon files.
struct ListWindow {
    TempDir dir;
    WorkingPage page;
    EffectList effects;
    ScriptedNumberAsker asker;
    RecordingDirectionHost host;
    std::unique_ptr<DirectionListWidget> widget;

    explicit ListWindow(std::vector<Direction> directions, QSize size = {200, 400}) {
        // Stop is red, move green, trash gray, effect 0 blue and effect 1 yellow; the tests read
        // these back at pixel (5, 5).
        for (const auto& [name, colour] : {std::pair{"stop.bmp", Qt::red}, std::pair{"move.bmp", Qt::green},
                                           std::pair{"trash.bmp", Qt::gray}, std::pair{"fx0.bmp", Qt::blue},
                                           std::pair{"fx1.bmp", Qt::yellow}})
            iconOf(colour).save(dir.file(name), "BMP");
        // An effect entry's value picks from this list: value 1 shows the yellow icon, value 0 the
        // blue one, and value 9 has no effect here.
        effects.effects = {effectNamed("揺れ", dir.file("fx0.bmp")),
                           effectNamed("反動", dir.file("fx1.bmp"))};
        // The count is taken before the move, since directions is empty-valued afterwards.
        page.directionCount = static_cast<std::int32_t>(directions.size());
        page.directions = std::move(directions);
        widget = std::make_unique<DirectionListWidget>(
            page, effects,
            DirectionListIcons{dir.file("stop.bmp"), dir.file("move.bmp"), dir.file("trash.bmp")}, asker,
            host);
        widget->resize(size);
        widget->show();
        widget->rebuildDirectionList();
    }

    DraggableList& list() { return widget->list(); }
    DraggableListItem& item(int position) { return *list().getDraggableListItem(position); }
    QWidget& body() { return *list().findChild<QWidget*>("DraggableListBody"); }
    std::vector<Direction> entries() const {
        // Only the first directionCount entries count as the page's directions, so the copy stops
        // there.
        return {page.directions.begin(), page.directions.begin() + page.directionCount};
    }

    // A drag from this program crossing `target` at `at` and dropped there.
    void dragOver(QWidget& target, QPoint at, const DragSource& source) {
        // Each event gets fresh mime data carrying the source's tag and position.
        QMimeData data;
        writeDragSource(data, source);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
    }
    // Qt delivers a drop to the widget that took the drag's last enter.
    bool drop(QWidget& target, QPoint at, const DragSource& source) {
        // The drop goes through dragOver first, so the same target has taken the enter that Qt's
        // delivery needs.
        dragOver(target, at, source);
        QMimeData data;
        writeDragSource(data, source);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        // The result tells whether the target accepted the drop.
        return drop.isAccepted();
    }
    // Over the body into gap `gap`, then dropped on the body.
    void dropIntoGap(int gap, const DragSource& source) {
        const int count = list().getDraggableListItemCount();
        // For a gap before an item the pointer sits one pixel above that item's top, e.g. y = 45
        // for the item at y = 46; for the end gap it sits on the body's last row.
        const int y = gap >= count ? list().model().layout().body.height() - 1 : item(gap).y() - 1;
        dragOver(body(), {20, y}, source);
        // A failed ASSERT here leaves only this helper, skipping the drop.
        ASSERT_EQ(list().getDraggableListSeparatorPos(), gap);
        drop(body(), {20, y}, source);
    }
};

// Position -1 marks a tool-strip icon rather than a list item, as the icon drag test reads back.
const DragSource kStop{"stop", -1};
const DragSource kMove{"move", -1};

// True when any opaque pixel darker than mid-grey lies in the area, right and bottom edges
// included.
bool hasInk(const QImage& image, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 && qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST(DirectionListWidget, NewPageShowsStopThenMoveTime) {
    ListWindow w({Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)});
    ASSERT_EQ(w.list().getDraggableListItemCount(), 2);
    EXPECT_EQ(w.item(0).picture().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(w.item(1).picture().pixelColor(5, 5), QColor(Qt::green));
    // Each item is its 150 x 32 inner area plus a 2-pixel border on every side, and items start 41
    // pixels apart: 5 + 36 = 41, 5 + 41 = 46.
    EXPECT_EQ(w.item(0).size(), QSize(154, 36));
    EXPECT_EQ(w.item(0).innerSize(), QSize(150, 32));
    EXPECT_EQ(w.item(0).y(), 5);
    EXPECT_EQ(w.item(1).y(), 46);
    // The time is written right of the icon column, nothing over the icon.
    const QImage& drawing = w.item(0).drawing();
    // The text lies between x = 40 and x = 149; the 32-pixel icon column stays clear.
    EXPECT_TRUE(hasInk(drawing, {40, 0, 110, 32}));
    EXPECT_FALSE(hasInk(drawing, {0, 0, 32, 32}));
}

// A thumbnail's colours as the list painted them over a real page picture.
struct Thumbnail {
    QColor page;    // right of the region, inside the page
    QColor region;  // inside the region
    QImage badge;   // right of the icon column

    // On a page that fills 32 x 16 at (0, 8), (26, 16) lies right of a left-half region and (6,
    // 16) inside it; the badge is the 118-pixel strip after the icon column.
    explicit Thumbnail(const QImage& drawing)
        : page(drawing.pixelColor(26, 16)),
          region(drawing.pixelColor(6, 16)),
          badge(drawing.copy(QRect(direction_item::kIconSize, 0, 118, 32))) {}
};

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

TEST(DirectionListWidget, RegionThumbnailShowsThePageTheTintedRegionAndItsNumber) {
    // The left half of a 1000 x 500 page, which fills 32 x 16 of the square at (0, 8).
    ListWindow w({rect(0, 0, 500, 500)});
    const QColor green(40, 160, 60);
    const QImage page(writeJpeg(w.dir.file("page.jpg"), 1000, 500, green));
    // The host now reports this picture and size; the thumbnail only changes at the next rebuild.
    w.host.picture = page;
    w.host.pageSize = page.size();
    w.widget->rebuildDirectionList();

    const Thumbnail t(w.item(0).drawing());
    EXPECT_TRUE(near(t.page, green)) << t.page.name().toStdString();
    EXPECT_GT(t.region.blue(), green.blue() + 40) << t.region.name().toStdString();
    // The tint is blended, so the page's green still shows through.
    EXPECT_GT(t.region.green(), 40) << "the page shows through the tint";
    // The landscape page starts at y = 8, so row 3 stays transparent.
    EXPECT_EQ(qAlpha(w.item(0).drawing().pixel(16, 3)), 0);  // above the landscape page
    // The badge: white digits on the region's blue.
    bool blue = false;
    bool white = false;
    // Any single opaque blue pixel and any single white one anywhere in the badge are enough.
    for (int y = 0; y < t.badge.height(); ++y)
        for (int x = 0; x < t.badge.width(); ++x) {
            const QColor c = t.badge.pixelColor(x, y);
            blue = blue || (c.alpha() == 255 && c.blue() > 150 && c.red() < 40);
            white = white || (c.alpha() == 255 && c.red() > 230 && c.blue() > 230);
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(white);
    // A region item has a null picture; its look lives only in its drawing.
    EXPECT_TRUE(w.item(0).picture().isNull());

    // Another page picture: the thumbnail follows at the next rebuild.
    const QColor red(200, 30, 30);
    // Only the picture changes; the page size stays 1000 x 500.
    w.host.picture = QImage(writeJpeg(w.dir.file("other.jpg"), 1000, 500, red));
    w.widget->rebuildDirectionList();
    EXPECT_TRUE(near(Thumbnail(w.item(0).drawing()).page, red));
}

TEST(DirectionListWidget, RegionNumbersCountOnlyRegionsAndFollowTheOrder) {
    ListWindow w({rect(0, 0, 10, 10), Direction::timing(KindStopTime, 1000), rect(5, 5, 20, 20)});
    const QImage one = Thumbnail(w.item(0).drawing()).badge;
    const QImage two = Thumbnail(w.item(2).drawing()).badge;
    EXPECT_NE(one, two);
    ListWindow onlyRegions({rect(0, 0, 10, 10), rect(5, 5, 20, 20)});
    // Without the stop time the second region is still number 2, so timing entries are not
    // counted.
    EXPECT_EQ(Thumbnail(onlyRegions.item(1).drawing()).badge, two) << "the stop time counts for nothing";

    // The second region moved to the top: it is number 1 now, the first 2.
    w.dropIntoGap(0, {"2", 2});
    ASSERT_EQ(w.entries()[0], rect(5, 5, 20, 20));
    EXPECT_EQ(Thumbnail(w.item(0).drawing()).badge, one);
    EXPECT_EQ(Thumbnail(w.item(1).drawing()).badge, two);
}

TEST(DirectionListWidget, EffectsShowIconAndNameAndMissingOnesSaySo) {
    ListWindow w({Direction::timing(KindEffect, 1), Direction::timing(KindEffect, 9)});
    EXPECT_EQ(w.item(0).picture().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_TRUE(w.item(0).toolTip().isEmpty());
    EXPECT_TRUE(hasInk(w.item(0).drawing(), {40, 0, 110, 32}));

    // An effect value with no matching effect still gets a picture, and its tooltip names the
    // value.
    EXPECT_FALSE(w.item(1).picture().isNull());
    EXPECT_TRUE(w.item(1).toolTip().contains("9"));
    EXPECT_TRUE(hasInk(w.item(1).drawing(), {40, 0, 110, 32}));
}

TEST(DirectionListWidget, DroppingTheMoveIconAtTheEnd) {
    const Direction region = rect(0, 0, 100, 50);
    ListWindow w({region, Direction::timing(KindStopTime, 1000)});
    // The scripted answer 500 becomes the new move time's value.
    w.asker.answers = {500};
    // Gap 2 is after both items, at the end of the list.
    w.dropIntoGap(2, kMove);
    ASSERT_EQ(w.asker.questions.size(), 1u);
    EXPECT_EQ(w.asker.questions[0].caption, "移動にかける時間");
    EXPECT_EQ(w.entries(), (std::vector<Direction>{region, Direction::timing(KindStopTime, 1000),
                                                   Direction::timing(KindMoveTime, 500)}));
    ASSERT_EQ(w.list().getDraggableListItemCount(), 3);
    EXPECT_EQ(w.item(2).picture().pixelColor(5, 5), QColor(Qt::green));
    // The separator hides once the drop is done.
    EXPECT_FALSE(w.list().findChild<QWidget*>("DraggableListSeparator")->isVisible());
}

TEST(DirectionListWidget, DroppingAnEffectOntoAnItemUsesTheSeparatorsGap) {
    const Direction a = rect(0, 0, 10, 10);
    const Direction b = Direction::timing(KindMoveTime, 300);
    ListWindow w({a, b});
    // The pointer crosses the gap between the items, then the second item.
    w.dragOver(w.body(), {20, w.item(1).y() - 2}, {"m:1", -1});
    w.dragOver(w.item(1), {20, 10}, {"m:1", -1});
    EXPECT_TRUE(w.drop(w.item(1), {20, 10}, {"m:1", -1}));
    EXPECT_EQ(w.entries(), (std::vector<Direction>{a, Direction::timing(KindEffect, 1), b}));
    EXPECT_EQ(w.item(1).picture().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_TRUE(w.asker.questions.empty());
}

TEST(DirectionListWidget, DropsNeedThePointerToHaveCrossedTheBody) {
    ListWindow w({rect(0, 0, 10, 10)});
    // The pointer enters the item straight away and never crosses the body, so no gap is chosen
    // and nothing is asked or added.
    w.dragOver(w.item(0), {20, 10}, kStop);
    w.drop(w.item(0), {20, 10}, kStop);
    EXPECT_TRUE(w.asker.questions.empty());
    EXPECT_EQ(w.page.directionCount, 1);
}

TEST(DirectionListWidget, DropsBesideTheListOnlyHideTheSeparator) {
    ListWindow w({rect(0, 0, 10, 10)});
    // y = 100 is below the only item, which ends at y = 41, so the separator shows at the end.
    w.dragOver(w.body(), {20, 100}, kStop);
    ASSERT_TRUE(w.list().model().separatorShown());
    // A drop near the window's bottom, outside the list, only hides the separator.
    w.drop(*w.widget, {100, w.widget->height() - 10}, kStop);
    EXPECT_FALSE(w.list().model().separatorShown());
    EXPECT_TRUE(w.asker.questions.empty());
}

TEST(DirectionListWidget, ItemsMoveByDragAndDrop) {
    const Direction a = Direction::timing(KindStopTime, 1);
    const Direction b = Direction::timing(KindMoveTime, 2);
    const Direction c = Direction::timing(KindEffect, 0);
    ListWindow w({a, b, c});
    const auto pictures = [&w] {
        std::vector<QColor> colours;
        for (int i = 0; i < w.list().getDraggableListItemCount(); ++i)
            colours.push_back(w.item(i).picture().pixelColor(5, 5));
        return colours;
    };
    // Entry 0 dropped into gap 3, the end, gives b, c, a; then c, now at position 1, dropped into
    // gap 0 gives c, b, a.
    w.dropIntoGap(3, {"0", 0});
    EXPECT_EQ(w.entries(), (std::vector<Direction>{b, c, a}));
    // The effect with value 0 shows effect 0's blue icon.
    EXPECT_EQ(pictures(), (std::vector<QColor>{Qt::green, Qt::blue, Qt::red}));
    w.dropIntoGap(0, {"1", 1});
    EXPECT_EQ(w.entries(), (std::vector<Direction>{c, b, a}));
    EXPECT_EQ(pictures(), (std::vector<QColor>{Qt::blue, Qt::green, Qt::red}));
}

TEST(DirectionListWidget, TrashDeletesAndRedrawsTheCanvas) {
    ListWindow w({rect(0, 0, 10, 10)});
    EXPECT_TRUE(w.drop(w.widget->trashIcon(), {5, 5}, {"0", 0}));
    EXPECT_EQ(w.page.directionCount, 0);
    EXPECT_EQ(w.list().getDraggableListItemCount(), 0);
    // The widget at position 0 still exists but is hidden.
    EXPECT_FALSE(w.list().item(0)->isVisible());
    EXPECT_EQ(w.host.redraws, 1);
    EXPECT_EQ(w.host.editRegionResets, 1);

    // A tool-strip tag dropped on the trash deletes nothing, so no second redraw follows.
    w.drop(w.widget->trashIcon(), {5, 5}, kStop);
    EXPECT_EQ(w.host.redraws, 1);
}

TEST(DirectionListWidget, NoDropWithoutAPageImage) {
    ListWindow w({rect(0, 0, 10, 10)});
    // An empty page size stands for no page image: neither the body drop nor the trash drop asks
    // anything or changes the count.
    w.host.pageSize = {};
    w.asker.answers = {100};
    w.dragOver(w.body(), {20, 100}, kStop);
    w.drop(w.body(), {20, 100}, kStop);
    w.drop(w.widget->trashIcon(), {5, 5}, {"0", 0});
    EXPECT_TRUE(w.asker.questions.empty());
    EXPECT_EQ(w.page.directionCount, 1);
}

TEST(DirectionListWidget, ClickingATimeEditsItAndRegionsTurnGrey) {
    ListWindow w({rect(0, 0, 10, 10), Direction::timing(KindStopTime, 1000), rect(5, 5, 20, 20)});
    // face is the palette's button colour for unselected items; grey is the list's highlight.
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    const QColor grey = QColor::fromRgb(DirectionListWidget::kHighlight);

    // Clicking a region highlights it without asking anything.
    QTest::mouseClick(&w.item(2), Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(w.item(2).background(), grey);
    EXPECT_EQ(w.item(0).background(), face);
    EXPECT_TRUE(w.asker.questions.empty());

    w.asker.answers = {250};
    // Clicking a time asks with its current 1000 and stores the answer 250, while the region's
    // highlight stays.
    QTest::mouseClick(&w.item(1), Qt::LeftButton, {}, {20, 10});
    ASSERT_EQ(w.asker.questions.size(), 1u);
    EXPECT_EQ(w.asker.questions[0].initial, 1000);
    EXPECT_EQ(w.page.directions[1].value, 250);
    EXPECT_EQ(w.item(2).background(), grey);  // the highlight stays

    // Clicking another region moves the highlight to it.
    QTest::mouseClick(&w.item(0), Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(w.item(0).background(), grey);
    EXPECT_EQ(w.item(2).background(), face);

    // A click on empty body below the three items clears the highlight.
    QTest::mouseClick(&w.body(), Qt::LeftButton, {}, {100, 300});
    EXPECT_EQ(w.item(0).background(), face);
}

TEST(DirectionListWidget, HoverOutlinesTheEntryOnTheCanvas) {
    ListWindow w({Direction::timing(KindStopTime, 1000), rect(0, 0, 10, 10)});
    QTest::mouseMove(&w.item(1), {30, 10});
    QTest::mouseMove(&w.item(0), {30, 12});
    // The host gets the position of each hovered item, in hover order.
    EXPECT_EQ(w.host.overlays, (std::vector<int>{1, 0}));
}

TEST(DirectionListWidget, LeavingAnItemTakesTheOutlineAway) {
    ListWindow w({rect(0, 0, 10, 10)});
    QTest::mouseMove(&w.item(0), {30, 10});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w.item(0), &leave);
    EXPECT_EQ(w.host.overlays, std::vector<int>{0});
    // The leave asks the host to hide the outline once.
    EXPECT_EQ(w.host.overlayHides, 1);
}

TEST(DirectionListWidget, PressingAndMovingAnItemDragsItsTagInsteadOfClicking) {
    ListWindow w({rect(0, 0, 10, 10), Direction::timing(KindStopTime, 1000)});
    DraggableListItem& item = w.item(1);
    // The press only marks item 1 as pressed; no drag starts yet.
    QTest::mousePress(&item, Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(w.list().pressedDraggableListItem(), 1);
    // Moving 20 pixels with the left button held turns the press into a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), item.mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&item, &move);

    // The offscreen platform ends every drag at once, without a drop.
    auto* drag = item.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    // The drag carries the item's tag "1" and its position 1.
    EXPECT_EQ(readDragSource(*drag->mimeData()), (DragSource{"1", 1}));
    EXPECT_EQ(w.list().pressedDraggableListItem(), -1);
    EXPECT_FALSE(w.list().model().separatorShown());

    // A release after a drag is no click, so the time is neither asked for nor changed.
    QTest::mouseRelease(&item, Qt::LeftButton, {}, {20, 30});
    EXPECT_TRUE(w.asker.questions.empty());
    EXPECT_EQ(w.page.directions[1].value, 1000);
}

TEST(DirectionListWidget, ToolStripIconsDragTheirTags) {
    ListWindow w({});
    for (DragSourceIcon* icon : {&w.widget->stopTimeIcon(), &w.widget->moveTimeIcon()}) {
        // A press alone starts an icon's drag, carrying its tag and position -1.
        QTest::mousePress(icon, Qt::LeftButton, {}, {5, 5});
        auto* drag = icon->findChild<QDrag*>();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(readDragSource(*drag->mimeData()), (DragSource{icon->tag(), -1}));
        EXPECT_FALSE(icon->toolTip().isEmpty());
        delete drag;
    }
    EXPECT_EQ(w.widget->stopTimeIcon().tag(), "stop");
    EXPECT_EQ(w.widget->moveTimeIcon().tag(), "move");
    EXPECT_EQ(w.widget->stopTimeIcon().toolTip(), "静止時間の設定");
    EXPECT_EQ(w.widget->moveTimeIcon().toolTip(), "移動にかかる時間の設定");
    EXPECT_EQ(w.widget->trashIcon().toolTip(), "ごみ箱");
}

TEST(DirectionListWidget, SizingAndScrollBars) {
    std::vector<Direction> many;
    for (int i = 0; i < 12; ++i) many.push_back(Direction::timing(KindStopTime, i));
    ListWindow w(std::move(many), {200, 300});
    DraggableList& list = w.list();
    // The list leaves 35 + 7 = 42 pixels below it for the tool strip, giving a height of 258.
    EXPECT_EQ(list.geometry(), QRect(0, 0, 200, 300 - 35 - 7));
    EXPECT_EQ(w.widget->trashIcon().geometry().right(), 199);
    // The stop icon sits 4 pixels in and the move icon 38 pixels after it; the trash is
    // right-aligned at x = 199.
    EXPECT_EQ(w.widget->stopTimeIcon().x(), 4);
    EXPECT_EQ(w.widget->moveTimeIcon().x(), 42);

    auto* vertical = list.findChild<QScrollBar*>("DraggableListVScroll");
    ASSERT_TRUE(vertical->isVisible());
    // Content height 5 + 12 * 41 + 5 = 502 minus the 258-pixel view gives a maximum of 244.
    EXPECT_EQ(vertical->maximum(), 5 + 12 * 41 + 5 - (300 - 42));
    vertical->setValue(100);
    // The body shifts up by the scroll value.
    EXPECT_EQ(w.body().y(), -100);
    EXPECT_FALSE(list.findChild<QScrollBar*>("DraggableListHScroll")->isVisible());

    w.widget->resize(200, 800);
    // At 800 pixels all 502 fit, so the bar hides and the body returns to the top.
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_EQ(w.body().y(), 0);
}

TEST(DirectionListWidget, HoldingAnItemNearTheBottomScrollsAfterHalfASecond) {
    std::vector<Direction> many;
    for (int i = 0; i < 12; ++i) many.push_back(Direction::timing(KindStopTime, i));
    ListWindow w(std::move(many), {200, 300});
    // The last item the view shows, near the bottom edge.
    const int last = w.list().model().viewableRange().max;
    w.dragOver(*w.list().item(last), {20, 10}, {"0", 0});
    EXPECT_EQ(w.list().model().verticalValue(), 0);
    // Scrolling does not happen at once; while the drag stays over that item, the value reaches 43
    // within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.list().model().verticalValue() == 43; }, 2000));
    EXPECT_EQ(w.body().y(), -43);

    // The stop icon never scrolls the list.
    w.dragOver(*w.list().item(w.list().model().viewableRange().max), {20, 10}, kStop);
    // A tool-strip tag over the same spot does not arm the scroll.
    EXPECT_FALSE(w.list().model().autoScrollPending());
}

}  // namespace
