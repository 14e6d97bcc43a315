/*
 * Checks the layout model behind the draggable lists: items stacked down a body, scroll bars
 * chosen from the body and frame sizes, a separator marking the gap a drop would go to, the items
 * within view, and auto-scroll while a list item is dragged. Sizes and items are set first and
 * layout() is read after; tests that change a size call layoutDraggableList before reading again.
 * The Reduced kind backs the effect list, whose tags are never found by lookup and whose clear
 * changes only the count.
 */
#include "core/directions/draggable_list_model.h"

#include <gtest/gtest.h>

namespace {

// Thickness of both scroll bars in every layout here.
constexpr int kBar = 16;

// A direction list whose items are all `height` high, in a frame of `frame`.
DraggableListModel listWithItems(int items, QSize frame = {400, 1000}, QSize item = {154, 36}) {
    DraggableListModel list(DraggableListKind::Full, item, 0);
    list.setScrollBarThickness(kBar, kBar);
    list.setFrameSize(frame);
    for (int i = 0; i < items; ++i) list.addDraggableListItem();
    return list;
}

// An empty list fills the frame, and a separator placed anywhere in it sits at y 0 and marks gap
// 0.
TEST(DraggableList, EmptyListFillsTheFrameWithoutBars) {
    DraggableListModel list = listWithItems(0, {200, 150});
    list.layoutDraggableList();
    EXPECT_EQ(list.layout().body, QSize(200, 150));
    EXPECT_EQ(list.layout().view, QRect(0, 0, 200, 150));
    EXPECT_FALSE(list.layout().vertical.shown);
    EXPECT_FALSE(list.layout().horizontal.shown);

    EXPECT_EQ(list.getDraggableListSeparatorPos(), -1);
    list.placeSeparator(70);
    EXPECT_EQ(list.separatorY(), 0);
    EXPECT_EQ(list.getDraggableListSeparatorPos(), 0);
}

// Items start 5 down and step 41 (36 high plus 5 between), giving 5, 46, 87. Once a bar is needed
// the body is 5 + 3 × 41 + 5 = 133 high and 147 + 15 wide; the vertical maximum is 133 − 100 = 33.
TEST(DraggableList, ItemsStackFiveApart) {
    DraggableListModel list = listWithItems(3, {400, 1000}, {147, 36});
    EXPECT_EQ(list.getDraggableListItemCount(), 3);
    EXPECT_EQ(list.element(0).top, 5);
    EXPECT_EQ(list.element(1).top, 46);
    EXPECT_EQ(list.element(2).top, 87);
    EXPECT_EQ(list.layout().body, QSize(400, 1000));  // no bar: the body takes the view

    list.setFrameSize({400, 100});
    list.layoutDraggableList();
    ASSERT_TRUE(list.layout().vertical.shown);
    EXPECT_EQ(list.layout().body.height(), 133);
    EXPECT_EQ(list.layout().body.width(), 147 + 15);
    EXPECT_EQ(list.layout().vertical.maximum, 33);
}

TEST(DraggableList, SeparatorAndGapFromPointerHeight) {
    DraggableListModel list = listWithItems(2);
    struct Case {
        int y;
        int line;
        int gap;
    };
    // The cases fit a gap before the first item whose top lies below y: y 20 is past item 0's top
    // of 5 but above item 1's top of 46, so gap 1. The line sits 3 above that top at 43; past the
    // last item it sits at 84, 3 above 87, where a third item would start.
    for (const Case c : {Case{0, 2, 0}, Case{3, 2, 0}, Case{20, 43, 1}, Case{46, 84, 2}, Case{60, 84, 2}}) {
        SCOPED_TRACE(c.y);
        list.placeSeparator(c.y);
        EXPECT_TRUE(list.separatorShown());
        EXPECT_EQ(list.separatorY(), c.line);
        EXPECT_EQ(list.getDraggableListSeparatorPos(), c.gap);
    }
    // The line spans the body width less 5 on each side.
    EXPECT_EQ(list.separatorLine(), QLine(5, 84, list.layout().body.width() - 5, 84));
    list.hideSeparator();
    EXPECT_EQ(list.getDraggableListSeparatorPos(), -1);
}

TEST(DraggableList, SeparatorAcrossAnItemHasNoGap) {
    DraggableListModel list = listWithItems(2);
    list.placeSeparator(20);
    ASSERT_EQ(list.separatorY(), 43);
    // The first item grows under the line: it now runs from 5 to 58.
    list.setElementSize(0, {154, 53});
    list.layoutDraggableList();
    EXPECT_EQ(list.getDraggableListSeparatorPos(), -1);
}

// Deleting an item hides the separator. The freed element is kept hidden and reused by the next
// add, so elementCount stays 3. An index past the count, such as 7, deletes nothing.
TEST(DraggableList, DeletingTheLastAndAddingReusesItsElement) {
    DraggableListModel list = listWithItems(3);
    list.placeSeparator(20);
    list.deleteDraggableListItem(2);
    EXPECT_EQ(list.getDraggableListItemCount(), 2);
    EXPECT_FALSE(list.element(2).visible);
    EXPECT_FALSE(list.separatorShown());

    EXPECT_EQ(list.addDraggableListItem(), 2);
    EXPECT_EQ(list.element(2).tag, "2");
    EXPECT_EQ(list.elementCount(), 3);
    EXPECT_EQ(list.getDraggableListIndexByTag("2"), 2);

    list.deleteDraggableListItem(7);
    EXPECT_EQ(list.getDraggableListItemCount(), 3);
}

// A new element copies element 0's current size, 154 by 36, not the 120 by 53 given to the
// constructor.
TEST(DraggableList, NewElementsCopyElementZero) {
    DraggableListModel list(DraggableListKind::Full, {120, 53}, 0);
    list.setFrameSize({300, 300});
    list.addDraggableListItem();
    list.setElementSize(0, {154, 36});
    EXPECT_EQ(list.addDraggableListItem(), 1);
    EXPECT_EQ(list.element(1).width, 154);
    EXPECT_EQ(list.element(1).height, 36);
    EXPECT_EQ(list.element(1).tag, "1");
}

// Lookup by index succeeds only within the count; lookup by tag finds only number tags. After a
// clear, element 0 is hidden and its tag is no longer found.
TEST(DraggableList, Lookups) {
    DraggableListModel list = listWithItems(3);
    EXPECT_EQ(list.getDraggableListItem(1), 1);
    EXPECT_EQ(list.getDraggableListItem(3), std::nullopt);
    EXPECT_EQ(list.getDraggableListItem(-1), std::nullopt);
    EXPECT_EQ(list.getDraggableListItemByTag("2"), 2);
    EXPECT_EQ(list.getDraggableListItemByTag("9"), std::nullopt);
    EXPECT_EQ(list.getDraggableListIndexByTag("x"), -1);
    EXPECT_EQ(list.getDraggableListIndexByTag("stop"), -1);

    list.clearDraggableListItem();
    EXPECT_EQ(list.getDraggableListItemCount(), 0);
    EXPECT_FALSE(list.element(0).visible);
    EXPECT_EQ(list.getDraggableListIndexByTag("0"), -1);
}

// In the Reduced list with left 8, elements sit 8 from the left and stack like the full list.
TEST(DraggableList, EffectListTagsAreNeverFoundByLookup) {
    DraggableListModel list(DraggableListKind::Reduced, {147, 36}, 8);
    list.setFrameSize({160, 200});
    list.fillItems({"m:0", "m:1"});
    EXPECT_EQ(list.getDraggableListItemCount(), 2);
    EXPECT_EQ(list.element(1).tag, "m:1");
    EXPECT_EQ(list.element(1).left, 8);
    EXPECT_EQ(list.element(1).top, 46);
    EXPECT_EQ(list.getDraggableListItem(1), 1);
    for (const QString tag : {"m:0", "m:1"}) {
        EXPECT_EQ(list.getDraggableListIndexByTag(tag), -1) << tag.toStdString();
        EXPECT_EQ(list.getDraggableListItemByTag(tag), std::nullopt) << tag.toStdString();
    }
    // The twin's clear changes the count only.
    list.clearDraggableListItem();
    EXPECT_EQ(list.getDraggableListItemCount(), 0);
    EXPECT_TRUE(list.element(1).visible);
}

TEST(DraggableList, ScrollBarDecisions) {
    struct Case {
        const char* what;
        DraggableListKind kind;
        int items;
        QSize item;
        QSize frame;
        bool vertical;
        bool horizontal;
        QRect view;
        QSize body;
        int vMax;
        int hMax;
    };
    // Three items of 36 make a body 133 high; items 154 wide make it 169 wide.
    const Case cases[] = {
        {"everything fits",
         DraggableListKind::Full,
         3,
         {154, 36},
         {200, 150},
         false,
         false,
         {0, 0, 200, 150},
         {200, 150},
         0,
         0},
        {"too tall: vertical only",
         DraggableListKind::Full,
         3,
         {154, 36},
         {200, 100},
         true,
         false,
         {0, 0, 184, 100},
         {169, 133},
         33,
         0},
        {"too tall, items wider than the rest",
         DraggableListKind::Full,
         3,
         {154, 36},
         {172, 100},
         true,
         true,
         {0, 0, 156, 84},
         {169, 133},
         49,
         13},
        {"too wide: horizontal only",
         DraggableListKind::Full,
         3,
         {154, 36},
         {160, 200},
         false,
         true,
         {0, 0, 160, 184},
         {169, 184},
         0,
         9},
        {"too wide, then too tall for the bar",
         DraggableListKind::Full,
         3,
         {154, 36},
         {160, 140},
         true,
         true,
         {0, 0, 144, 124},
         {169, 133},
         9,
         25},
        {"too large both ways",
         DraggableListKind::Full,
         3,
         {154, 36},
         {100, 100},
         true,
         true,
         {0, 0, 84, 84},
         {169, 133},
         49,
         85},
        {"effect list: body narrower than the view",
         DraggableListKind::Reduced,
         3,
         {147, 36},
         {180, 100},
         true,
         false,
         {0, 0, 164, 100},
         {162, 133},
         33,
         0},
        {"effect list: body wider than the view",
         DraggableListKind::Reduced,
         3,
         {147, 36},
         {170, 100},
         true,
         true,
         {0, 0, 154, 84},
         {162, 133},
         49,
         8},
    };
    // Traced for "too tall, items wider than the rest": 133 > 100 needs the vertical bar, leaving
    // 172 − 16 = 156, under the 169 body. So the horizontal bar follows and the view drops to 84,
    // giving maxima of 133 − 84 = 49 and 169 − 156 = 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DraggableListModel list(c.kind, c.item, 0);
        list.setScrollBarThickness(kBar, kBar);
        list.setFrameSize(c.frame);
        // Full lists get their items one by one; the Reduced list is filled with three effect tags
        // at once.
        if (c.kind == DraggableListKind::Full)
            for (int i = 0; i < c.items; ++i) list.addDraggableListItem();
        else
            list.fillItems({"m:0", "m:1", "m:2"});
        const DraggableListLayout& l = list.layout();
        EXPECT_EQ(l.vertical.shown, c.vertical);
        EXPECT_EQ(l.horizontal.shown, c.horizontal);
        EXPECT_EQ(l.view, c.view);
        EXPECT_EQ(l.body, c.body);
        EXPECT_EQ(l.vertical.maximum, c.vMax);
        EXPECT_EQ(l.horizontal.maximum, c.hMax);
        // Each bar lies along the frame's right or bottom edge and is as long as the view.
        if (c.vertical) {
            EXPECT_EQ(l.vertical.geometry, QRect(c.frame.width() - kBar, 0, kBar, c.view.height()));
        }
        if (c.horizontal) {
            EXPECT_EQ(l.horizontal.geometry, QRect(0, c.frame.height() - kBar, c.view.width(), kBar));
        }
    }
}

// Ten items make 5 + 10 × 41 + 5 = 420 high, so the maximum is 420 − 150 = 270. Values are clamped
// to 0 through the maximum, and the body shifts up by the value.
TEST(DraggableList, ScrollValuesStayInRangeAndResetWithTheirBar) {
    DraggableListModel list = listWithItems(10, {200, 150});
    ASSERT_TRUE(list.layout().vertical.shown);
    const int max = list.layout().vertical.maximum;
    EXPECT_EQ(max, 5 + 10 * 41 + 5 - 150);
    list.setVerticalValue(100);
    EXPECT_EQ(list.bodyOffset(), QPoint(0, -100));
    list.setVerticalValue(max + 50);
    EXPECT_EQ(list.verticalValue(), max);
    list.setVerticalValue(-5);
    EXPECT_EQ(list.verticalValue(), 0);

    // When a taller frame removes the bar, the scroll value resets and the body returns to offset
    // 0.
    list.setVerticalValue(60);
    list.setFrameSize({200, 1000});
    list.layoutDraggableList();
    EXPECT_FALSE(list.layout().vertical.shown);
    EXPECT_EQ(list.bodyOffset(), QPoint(0, 0));
}

TEST(DraggableList, ViewableRangeFollowsTheScroll) {
    // View 184 x 150; the inner rectangle keeps 12 pixels (36 / 3) off its edges.
    DraggableListModel list = listWithItems(10, {200, 150});
    ASSERT_EQ(list.layout().view, QRect(0, 0, 184, 150));
    ViewableRange r = list.viewableRange();
    EXPECT_EQ(r.min, 0);
    EXPECT_EQ(r.max, 3);  // item 3 runs from 128, inside the inner bottom at 138
    // Scrolled by 43, item 0 ends at 41 − 43 = −2, above the inner top at 12, so min is 1. Item
    // 4's top, 169 − 43 = 126, lies inside 138, so max is 4.
    list.setVerticalValue(43);
    r = list.viewableRange();
    EXPECT_EQ(r.min, 1);  // item 0 ends at -2 in the view
    EXPECT_EQ(r.max, 4);

    // With no items the range is empty, with min above max.
    DraggableListModel empty = listWithItems(0, {200, 150});
    r = empty.viewableRange();
    EXPECT_EQ(r.min, 1);
    EXPECT_EQ(r.max, -1);
}

TEST(DraggableList, AutoScrollStepsOnceEveryTimerPeriod) {
    DraggableListModel list = listWithItems(10, {200, 150});
    // A stop, move or effect icon never scrolls the list.
    EXPECT_FALSE(list.dragOverItem(3, false));
    EXPECT_FALSE(list.autoScrollPending());

    // A list item held over the last partly visible item: 1.2 x 36 = 43.2.
    ASSERT_TRUE(list.dragOverItem(3, true));
    // The step is truncated to 43.
    EXPECT_EQ(list.autoScrollDelta(), 43);
    EXPECT_FALSE(list.dragOverItem(3, true));  // pending: not again
    EXPECT_EQ(list.verticalValue(), 0);
    // Each timer firing applies the pending step once and clears it, so a second firing without a
    // new drag-over moves nothing.
    list.autoScrollTimerFired();
    EXPECT_EQ(list.verticalValue(), 43);
    EXPECT_FALSE(list.autoScrollPending());
    list.autoScrollTimerFired();
    EXPECT_EQ(list.verticalValue(), 43);

    // Over an item in the middle nothing is scheduled; over the top one it
    // scrolls back, not below 0.
    EXPECT_FALSE(list.dragOverItem(2, true));
    // At value 43, item 1 is the top item in view; its step back of 43 ends at 0.
    ASSERT_TRUE(list.dragOverItem(1, true));
    list.autoScrollTimerFired();
    EXPECT_EQ(list.verticalValue(), 0);

    // At the bottom the step stops at the bar's maximum.
    list.setVerticalValue(list.layout().vertical.maximum - 10);
    ASSERT_TRUE(list.dragOverItem(list.viewableRange().max, true));
    // From the maximum less 10, the step is cut to the 10 that remain.
    EXPECT_EQ(list.autoScrollDelta(), 10);
}

// Auto-scroll needs a vertical bar and the Full kind: a list that fits never schedules one, and
// the Reduced list refuses even with its bar shown.
TEST(DraggableList, NoAutoScrollWithoutAVerticalBarOrInTheEffectList) {
    DraggableListModel fits = listWithItems(2, {200, 150});
    EXPECT_FALSE(fits.dragOverItem(1, true));

    DraggableListModel effects(DraggableListKind::Reduced, {147, 36}, 8);
    effects.setFrameSize({160, 60});
    effects.fillItems({"m:0", "m:1", "m:2"});
    ASSERT_TRUE(effects.layout().vertical.shown);
    EXPECT_FALSE(effects.dragOverItem(2, true));
}

}  // namespace
