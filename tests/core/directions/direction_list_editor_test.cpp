/*
 * Drives DirectionListEditor between a working page's entries and the list model that shows them.
 * A scripted asker answers its number dialogs, and a recording host counts redraws and supplies
 * the page size. A drop is acted on only at the gap the list's separator marks; the page's entries
 * and count then change and the separator is hidden. Results are read through the page's used
 * entries, and syncItems brings the list back in line with the count.
 */
#include "core/directions/direction_list_editor.h"

#include <gtest/gtest.h>

#include "core/directions/draggable_list_model.h"
#include "support/recording_direction_host.h"
#include "support/scripted_number_asker.h"

namespace {

Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// The working page, its list and the editor between them, as the window
// holds them.
struct Fixture {
    // These members are declared before the editor, which is built from them, so they are
    // initialised first.
    WorkingPage page;
    DraggableListModel list{DraggableListKind::Full, {154, 36}, 0};
    ScriptedNumberAsker asker;
    RecordingDirectionHost host;
    DirectionListEditor editor{page, list, asker, host};

    // The count is taken before the move empties the argument; syncItems then gives the list one
    // item per entry.
    explicit Fixture(std::vector<Direction> directions) {
        page.directionCount = static_cast<std::int32_t>(directions.size());
        page.directions = std::move(directions);
        list.setFrameSize({200, 400});
        editor.syncItems();
    }
    // Points the separator at a gap as the body's drag-over does.
    void pointAtGap(int gap) {
        // A gap at or past the item count is reached by pointing far below the last item, any
        // other gap by pointing one pixel above the top of the item it precedes.
        const int count = list.getDraggableListItemCount();
        list.placeSeparator(gap >= count ? 10000 : list.element(gap).top - 1);
        ASSERT_EQ(list.getDraggableListSeparatorPos(), gap);
    }
    std::vector<Direction> entries() const {
        // Only entries within the count are returned; any past it are no part of the page.
        return {page.directions.begin(), page.directions.begin() + page.directionCount};
    }
};

// Icons carry element -1, while list items carry their element index with that index as tag.
const DragSource kStop{"stop", -1};
const DragSource kMove{"move", -1};

DragSource item(int element) {
    return {QString::number(element), element};
}

// Shrinking the count hides surplus elements instead of dropping them, so element 2 still exists
// but is not visible.
TEST(DirectionListEditor, SyncKeepsOneItemPerEntry) {
    Fixture f({rect(0, 0, 10, 10)});
    EXPECT_EQ(f.list.getDraggableListItemCount(), 1);
    f.page.directions.push_back(Direction::timing(KindStopTime, 5));
    f.page.directions.push_back(Direction::timing(KindStopTime, 6));
    f.page.directionCount = 3;
    f.editor.syncItems();
    EXPECT_EQ(f.list.getDraggableListItemCount(), 3);
    f.page.directionCount = 1;
    f.editor.syncItems();
    EXPECT_EQ(f.list.getDraggableListItemCount(), 1);
    EXPECT_FALSE(f.list.element(2).visible);
}

// The asker's first answer, 500, becomes a move time inserted at gap 2, after both entries. The
// dialog opens at 0 with unit " ms".
TEST(DirectionListEditor, MoveIconAtTheEndAsksForTheTime) {
    const Direction region = rect(0, 0, 100, 50);
    Fixture f({region, Direction::timing(KindStopTime, 1000)});
    f.asker.answers = {500};
    f.pointAtGap(2);
    EXPECT_TRUE(f.editor.dropOnList(kMove));

    ASSERT_EQ(f.asker.questions.size(), 1u);
    EXPECT_EQ(f.asker.questions[0].caption, "移動にかける時間");
    EXPECT_EQ(f.asker.questions[0].prompt, "移動にかける時間を入力してください。");
    EXPECT_EQ(f.asker.questions[0].initial, 0);
    EXPECT_EQ(f.asker.questions[0].unit, " ms");
    EXPECT_EQ(f.entries(), (std::vector<Direction>{region, Direction::timing(KindStopTime, 1000),
                                                   Direction::timing(KindMoveTime, 500)}));
    EXPECT_FALSE(f.list.separatorShown());
}

// An answer of 0 is kept as a time, not taken as a cancel.
TEST(DirectionListEditor, StopIconAtTheFront) {
    Fixture f({rect(0, 0, 10, 10)});
    f.asker.answers = {0};
    f.pointAtGap(0);
    EXPECT_TRUE(f.editor.dropOnList(kStop));
    ASSERT_EQ(f.asker.questions.size(), 1u);
    EXPECT_EQ(f.asker.questions[0].caption, "静止する時間");
    EXPECT_EQ(f.asker.questions[0].prompt, "静止する時間を入力してください。");
    ASSERT_EQ(f.page.directionCount, 2);
    EXPECT_EQ(f.page.directions[0], Direction::timing(KindStopTime, 0));
}

// With no answers scripted, the asker cancels. The drop still reports true, but the page keeps its
// one entry.
TEST(DirectionListEditor, CancelInsertsNothingButRebuilds) {
    Fixture f({rect(0, 0, 10, 10)});
    f.pointAtGap(1);
    EXPECT_TRUE(f.editor.dropOnList(kMove));
    EXPECT_EQ(f.asker.questions.size(), 1u);
    EXPECT_EQ(f.page.directionCount, 1);
}

// Until a separator is placed there is no gap, so no drop of any kind is acted on and no dialog
// opens.
TEST(DirectionListEditor, DropWithoutSeparatorDoesNothing) {
    Fixture f({rect(0, 0, 10, 10)});
    for (const DragSource& s : {kStop, kMove, DragSource{"m:1", -1}, item(0)}) {
        EXPECT_FALSE(f.editor.dropOnList(s)) << s.tag.toStdString();
    }
    EXPECT_TRUE(f.asker.questions.empty());
    EXPECT_EQ(f.page.directionCount, 1);
}

// Growing item 0 to 53 high makes it run under the line at 43, so no gap is marked. The drop is
// taken (true) but asks and inserts nothing, and it clears the separator.
TEST(DirectionListEditor, SeparatorAcrossAnItemAsksNothing) {
    Fixture f({rect(0, 0, 10, 10), rect(0, 0, 20, 20)});
    f.list.placeSeparator(20);
    f.list.setElementSize(0, {154, 53});
    f.list.layoutDraggableList();
    ASSERT_EQ(f.list.getDraggableListSeparatorPos(), -1);
    EXPECT_TRUE(f.editor.dropOnList(kStop));
    EXPECT_TRUE(f.asker.questions.empty());
    EXPECT_EQ(f.page.directionCount, 2);
    EXPECT_FALSE(f.list.separatorShown());
}

// An effect tag inserts, at the gap and with no dialog, an effect entry holding the number after
// "m:".
TEST(DirectionListEditor, EffectIntoAGapWithoutDialog) {
    const Direction a = rect(0, 0, 10, 10);
    const Direction b = Direction::timing(KindMoveTime, 300);
    Fixture f({a, b});
    f.pointAtGap(1);
    EXPECT_TRUE(f.editor.dropOnList({"m:2", -1}));
    EXPECT_TRUE(f.asker.questions.empty());
    EXPECT_EQ(f.entries(), (std::vector<Direction>{a, Direction::timing(KindEffect, 2), b}));
}

// Malformed or unknown tags return false yet still hide the separator, which is why each pass
// places it again.
TEST(DirectionListEditor, UnknownSourcesAreIgnored) {
    Fixture f({rect(0, 0, 10, 10)});
    for (const char* tag : {"m:", "m:x", "m:-1", "other", ""}) {
        f.pointAtGap(1);
        EXPECT_FALSE(f.editor.dropOnList({tag, -1})) << tag;
        EXPECT_FALSE(f.list.separatorShown());
    }
    EXPECT_EQ(f.page.directionCount, 1);
}

// Moving item 0 to gap 3 puts it last. Dropping the new first item on either gap beside it then
// leaves the order as is, though the drop still reports true.
TEST(DirectionListEditor, ItemsMoveToTheGapUnderTheSeparator) {
    const Direction a = Direction::timing(KindStopTime, 1);
    const Direction b = Direction::timing(KindStopTime, 2);
    const Direction c = Direction::timing(KindStopTime, 3);
    Fixture f({a, b, c});
    f.pointAtGap(3);
    EXPECT_TRUE(f.editor.dropOnList(item(0)));
    EXPECT_EQ(f.entries(), (std::vector<Direction>{b, c, a}));

    for (int gap : {0, 1}) {  // the gaps on both sides of the first item
        f.pointAtGap(gap);
        EXPECT_TRUE(f.editor.dropOnList(item(0)));
        EXPECT_EQ(f.entries(), (std::vector<Direction>{b, c, a}));
    }
    EXPECT_TRUE(f.asker.questions.empty());
}

// Only list items go to the trash. A deletion redraws and resets the edit region once, but the
// list keeps its item until syncItems is called.
TEST(DirectionListEditor, TrashDeletesListItemsOnly) {
    Fixture f({rect(0, 0, 10, 10)});
    EXPECT_FALSE(f.editor.dropOnTrash(kStop));
    EXPECT_FALSE(f.editor.dropOnTrash({"m:0", -1}));
    EXPECT_EQ(f.host.redraws, 0);

    EXPECT_TRUE(f.editor.dropOnTrash(item(0)));
    EXPECT_EQ(f.page.directionCount, 0);
    EXPECT_EQ(f.host.redraws, 1);
    EXPECT_EQ(f.host.editRegionResets, 1);
    f.editor.syncItems();
    EXPECT_EQ(f.list.getDraggableListItemCount(), 0);

    EXPECT_FALSE(f.editor.dropOnTrash(item(0)));  // nothing left to delete
    EXPECT_EQ(f.host.redraws, 1);
}

// An empty page size from the host means no page image: every drop is refused, the separator is
// hidden, and the scripted answer is never used.
TEST(DirectionListEditor, NoPageImageIgnoresEveryDrop) {
    Fixture f({rect(0, 0, 10, 10)});
    f.host.pageSize = {};
    f.asker.answers = {100};
    f.pointAtGap(1);
    EXPECT_FALSE(f.editor.dropOnList(kStop));
    EXPECT_FALSE(f.list.separatorShown());
    EXPECT_FALSE(f.editor.dropOnTrash(item(0)));
    EXPECT_TRUE(f.asker.questions.empty());
    EXPECT_EQ(f.page.directionCount, 1);
}

// Clicking a stop or move time asks for a value, starting at the current one; a cancel (nullopt)
// keeps 250. Region, effect and out-of-range items return false without asking.
TEST(DirectionListEditor, ClickingATimeEditsIt) {
    Fixture f({rect(0, 0, 10, 10), Direction::timing(KindStopTime, 1000), Direction::timing(KindEffect, 0)});
    f.asker.answers = {250, std::nullopt};
    EXPECT_TRUE(f.editor.clickItem(1));
    ASSERT_EQ(f.asker.questions.size(), 1u);
    EXPECT_EQ(f.asker.questions[0].caption, "数値を入力してください");
    EXPECT_EQ(f.asker.questions[0].prompt, "数値を入力してください");
    EXPECT_EQ(f.asker.questions[0].initial, 1000);
    EXPECT_EQ(f.page.directions[1].value, 250);

    EXPECT_TRUE(f.editor.clickItem(1));  // Cancel keeps the time
    EXPECT_EQ(f.asker.questions[1].initial, 250);
    EXPECT_EQ(f.page.directions[1].value, 250);

    EXPECT_FALSE(f.editor.clickItem(0));
    EXPECT_FALSE(f.editor.clickItem(2));
    EXPECT_FALSE(f.editor.clickItem(5));
    EXPECT_EQ(f.asker.questions.size(), 2u);
}

}  // namespace
