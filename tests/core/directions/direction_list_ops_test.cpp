/*
 * Checks the edits that change a working page's entries: moving one entry to a gap, inserting at a
 * gap, deleting, and setting a time. Each works within the first directionCount entries, bounded
 * by the array. Each reports false without any change when an index is out of range. Entries are
 * stop times holding letter codes, so an order reads as a word.
 */
#include "core/directions/direction_list_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entries named by letters: stop times whose value is the letter, so an
// order reads as a word.
WorkingPage pageOf(const std::string& letters) {
    WorkingPage page;
    // Each letter's character code becomes a stop time's value.
    for (char c : letters) page.directions.push_back(Direction::timing(KindStopTime, c));
    page.directionCount = static_cast<std::int32_t>(letters.size());
    return page;
}

std::string lettersOf(const WorkingPage& page) {
    std::string s;
    // Reads only entries within the count, so any leftovers past it never show.
    for (int i = 0; i < page.directionCount; ++i)
        s += static_cast<char>(page.directions[static_cast<std::size_t>(i)].value);
    return s;
}

TEST(MoveDirection, ReorderTable) {
    struct Case {
        int from;
        int to;
        const char* after;
    };
    // The entry is taken out before it is placed, so a forward move to gap g lands at g − 1. For
    // example, B to gap 3 gives A C D and then B before D, which reads ACBD.
    const Case cases[] = {
        {0, 0, "ABCD"}, {0, 1, "ABCD"},                                  // onto the gaps around itself
        {2, 2, "ABCD"}, {2, 3, "ABCD"}, {3, 4, "ABCD"}, {0, 4, "BCDA"},  // first to the end
        {3, 0, "DABC"},                                                  // last to the front
        {1, 3, "ACBD"},  // forward into the middle: lands before C's successor
        {3, 1, "ADBC"},  // backward into the middle
        {0, 2, "BACD"}, {2, 0, "CABD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> gap " + std::to_string(c.to));
        WorkingPage page = pageOf("ABCD");
        moveDirection(page, c.from, c.to);
        EXPECT_EQ(lettersOf(page), c.after);
        EXPECT_EQ(page.directionCount, 4);
    }
}

TEST(MoveDirection, FirstOfThreeToTheEnd) {
    WorkingPage page = pageOf("ABC");
    EXPECT_TRUE(moveDirection(page, 0, 3));
    EXPECT_EQ(lettersOf(page), "BCA");
}

// A source equal to the count, a negative source and a gap past the count (4 with three entries)
// are all refused.
TEST(MoveDirection, OutOfRangeChangesNothing) {
    WorkingPage page = pageOf("ABC");
    EXPECT_FALSE(moveDirection(page, 3, 0));
    EXPECT_FALSE(moveDirection(page, -1, 0));
    EXPECT_FALSE(moveDirection(page, 0, 4));
    EXPECT_EQ(lettersOf(page), "ABC");
}

TEST(InsertDirection, AtEveryGap) {
    struct Case {
        int gap;
        const char* after;
    };
    // A gap past the count, such as 7, appends just like gap 2; only a negative gap is refused.
    for (const Case c : {Case{0, "XAB"}, Case{1, "AXB"}, Case{2, "ABX"}, Case{7, "ABX"}}) {
        SCOPED_TRACE(c.gap);
        WorkingPage page = pageOf("AB");
        ASSERT_TRUE(insertDirection(page, Direction::timing(KindStopTime, 'X'), c.gap));
        EXPECT_EQ(lettersOf(page), c.after);
        EXPECT_EQ(page.directionCount, 3);
    }
    WorkingPage page = pageOf("AB");
    EXPECT_FALSE(insertDirection(page, Direction::timing(KindStopTime, 'X'), -1));
    EXPECT_EQ(lettersOf(page), "AB");
}

// After C is deleted, the array holds three entries, not four, so no stale C survives past the
// count.
TEST(InsertDirection, AfterADeletionLeavesNoStaleEntry) {
    WorkingPage page = pageOf("ABC");
    ASSERT_TRUE(deleteDirection(page, 2));
    ASSERT_TRUE(insertDirection(page, Direction::timing(KindStopTime, 'X'), 5));
    EXPECT_EQ(lettersOf(page), "ABX");
    EXPECT_EQ(page.directions.size(), 3u);
}

TEST(DeleteDirection, LaterEntriesMoveUp) {
    WorkingPage page = pageOf("ABC");
    ASSERT_TRUE(deleteDirection(page, 0));
    EXPECT_EQ(lettersOf(page), "BC");
    EXPECT_FALSE(deleteDirection(page, 2));
    EXPECT_FALSE(deleteDirection(page, -1));
    ASSERT_TRUE(deleteDirection(page, 1));
    ASSERT_TRUE(deleteDirection(page, 0));
    EXPECT_EQ(page.directionCount, 0);
}

// The count of 9 is bounded by the two entries: index 5 is refused, and deleting index 1 leaves a
// count of 1, not 8.
TEST(DeleteDirection, ACountLargerThanTheArrayIsBounded) {
    WorkingPage page = pageOf("AB");
    page.directionCount = 9;
    EXPECT_FALSE(deleteDirection(page, 5));
    ASSERT_TRUE(deleteDirection(page, 1));
    EXPECT_EQ(page.directionCount, 1);
}

// Only stop and move times take a time. The region, the effect and index 3 (equal to the count)
// are refused and keep their values.
TEST(SetDirectionTime, OnlyStopAndMoveTimes) {
    WorkingPage page;
    page.directions = {Direction::region({{0, 0}, {1, 0}, {0, 0}}), Direction::timing(KindMoveTime, 1000),
                       Direction::timing(KindEffect, 2)};
    page.directionCount = 3;
    EXPECT_TRUE(setDirectionTime(page, 1, 250));
    EXPECT_EQ(page.directions[1].value, 250);
    EXPECT_FALSE(setDirectionTime(page, 0, 250));
    EXPECT_FALSE(setDirectionTime(page, 2, 250));
    EXPECT_FALSE(setDirectionTime(page, 3, 250));
    EXPECT_EQ(page.directions[0].value, 0);
    EXPECT_EQ(page.directions[2].value, 2);
}

}  // namespace
