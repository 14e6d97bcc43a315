// Which pages "すべてのページで検出" fills, and what a page is given.
#include <gtest/gtest.h>

#include "core/detect/pages_to_fill.h"
#include "core/geometry/outline.h"

namespace {

using Entries = std::vector<Direction>;

// Two 10 by 10 squares side by side. Every fill below passes them as the outlines found, in this
// order, so each expected list ends with region A and then region B.
const std::vector<Point> A = RectToPolygon({0, 0}, {10, 10});
const std::vector<Point> B = RectToPolygon({20, 0}, {30, 10});
// Differs from Stop only in its value, so a kept 700 shows that a page's own stop time is not
// replaced by the starting one.
const Direction Stop700 = Direction::timing(KindStopTime, 700);
const Direction Stop = Direction::timing(KindStopTime, 1000);
const Direction Move = Direction::timing(KindMoveTime, 1000);
// Placed among a page's used entries, this marks the page as already holding regions.
const Direction Region = Direction::region(RectToPolygon({1, 1}, {5, 5}));

// The starting Stop and Move, both 1000, are added only where the page's used entries lack them,
// after the entries kept. With {Stop700} and count 1 only Move is added; with count 9 over two
// entries the count ends at 4, not 11.
TEST(AppendPanelRegions, RegionsFollowTheEntriesAndAPageWithoutTimesGetsTheStartingOnes) {
    const struct {
        const char* name;
        Entries entries;
        std::int32_t count;
        Entries expected;
    } cases[] = {
        {"a fresh page keeps its own times",
         {Stop, Move},
         2,
         {Stop, Move, Direction::region(A), Direction::region(B)}},
        {"an empty page", {}, 0, {Stop, Move, Direction::region(A), Direction::region(B)}},
        {"a page's own stop time stays the one in force",
         {Stop700},
         1,
         {Stop700, Move, Direction::region(A), Direction::region(B)}},
        {"entries past the count are no part of the page",
         {Stop, Move, Region},
         2,
         {Stop, Move, Direction::region(A), Direction::region(B)}},
        {"a count past the array", {Move, Stop}, 9, {Move, Stop, Direction::region(A), Direction::region(B)}},
    };
    for (const auto& c : cases) {
        Entries entries = c.entries;
        std::int32_t count = c.count;
        appendPanelRegions(entries, count, {A, B});
        EXPECT_EQ(entries, c.expected) << c.name;
        // The count always ends at the new array size, whatever it was on entry.
        EXPECT_EQ(count, std::int32_t(c.expected.size())) << c.name;
    }
    // An empty outline list leaves the entries as they were, the region included.
    Entries untouched{Region};
    std::int32_t count = 1;
    appendPanelRegions(untouched, count, {});
    EXPECT_EQ(untouched, Entries{Region}) << "nothing found adds no times either";
}

// Only the first count entries are looked at, bounded by the array. Count 2 hides the region at
// index 2, a negative count sees none, and count 5 over a single entry still finds it.
TEST(AppendPanelRegions, OnlyEntriesInUseCountAsRegions) {
    EXPECT_FALSE(holdsRegions({Stop, Move, Region}, 2));
    EXPECT_TRUE(holdsRegions({Stop, Region}, 2));
    EXPECT_FALSE(holdsRegions({Region}, -1));
    EXPECT_TRUE(holdsRegions({Region}, 5));
}

// Four stored pages: with a region, without, without a picture, without;
// the working page is set by each case.
class PagesToFill : public ::testing::Test {
protected:
    // Stored page 0 already has a region, page 2 has no picture, and page 3 has only a move time.
    // So with no working page in play, the pages to fill are 1 and 3.
    PagesToFill() {
        work.pages = {page("a.jpg", {Stop, Region}), page("b.jpg", {Stop, Move}), page("", {Stop, Move}),
                      page("d.jpg", {Move})};
        work.pageCount = 4;
    }
    // The count covers the whole array; the last member is left default.
    static Page page(const QString& image, Entries entries) {
        const auto count = std::int32_t(entries.size());
        return {std::move(entries), count, image, {}};
    }
    // currentPage counts from 1, so showing stored index 1 sets it to 2.
    void showStored(int index) {
        loadPage(work, index);
        work.currentPage = index + 1;
    }
    static std::vector<int> indices(const std::vector<PageToFill>& pages) {
        std::vector<int> found;
        for (const PageToFill& p : pages) found.push_back(p.storedIndex);
        return found;
    }
    // Gives every listed page the single outline A, as if detection had found it there.
    static std::vector<PageToFill> found(std::vector<PageToFill> pages) {
        for (PageToFill& p : pages) p.outlines = {A};
        return pages;
    }

    Work work;
};

// With false, the working page showing stored page 1 is listed as stored index 1, and filling
// writes the same entries to both. Page 3 gains the missing stop time after its move time, then
// the region; pages 0 and 2 keep theirs.
TEST_F(PagesToFill, AWorkingPageShowingItsStoredPageIsFilledWithIt) {
    showStored(1);
    const std::vector<PageToFill> pages = pagesToFill(work, false);
    EXPECT_EQ(indices(pages), (std::vector<int>{1, 3}));
    EXPECT_EQ(fillPages(work, found(pages), false), 2);
    const Entries filled{Stop, Move, Direction::region(A)};
    EXPECT_EQ(work.pages[1].directions, filled);
    EXPECT_EQ(work.workingPage.directions, filled) << "so that 更新 keeps what was found";
    EXPECT_EQ(work.pages[3].directions, (Entries{Move, Stop, Direction::region(A)}));
    EXPECT_EQ(work.pages[0].directions, (Entries{Stop, Region}));
    EXPECT_EQ(work.pages[2].directionCount, 2);
}

// A changed image path makes the working page count as edited. With true it takes stored page 1's
// place at the front, carrying its own image path, and only the working page is filled.
TEST_F(PagesToFill, AWorkingPageWithEditsStandsForItsStoredPage) {
    showStored(1);
    work.workingPage.imagePath = QStringLiteral("other.jpg");
    const std::vector<PageToFill> pages = pagesToFill(work, true);
    ASSERT_EQ(indices(pages), (std::vector<int>{PageToFill::WorkingPageIndex, 3}));
    EXPECT_EQ(pages[0].imagePath, "other.jpg");
    EXPECT_EQ(fillPages(work, found(pages), true), 2);
    EXPECT_EQ(work.workingPage.directions, (Entries{Stop, Move, Direction::region(A)}));
    EXPECT_EQ(work.pages[1].directions, (Entries{Stop, Move})) << "left to the next 更新";

    // Page 0's working copy loses its region, so it is listed even though stored page 0 keeps one.
    // Page 1 is still listed, since its fill above went only to the working page.
    showStored(0);
    work.workingPage.directions.pop_back();
    work.workingPage.directionCount = 1;
    EXPECT_EQ(indices(pagesToFill(work, true)), (std::vector<int>{PageToFill::WorkingPageIndex, 1}))
        << "its stored page has a region, the working page has none; page 4 was filled";
}

// currentPage 5 lies past the four stored pages, so the working page is a new one and is listed
// after every stored page.
TEST_F(PagesToFill, ANewWorkingPageComesLastAndOneWithRegionsNotAtAll) {
    resetWorkingPage(work);
    work.currentPage = 5;
    work.workingPage.imagePath = QStringLiteral("e.jpg");
    EXPECT_EQ(indices(pagesToFill(work, true)), (std::vector<int>{1, 3, PageToFill::WorkingPageIndex}));
    // With the region inside the used count, the new page already holds regions and drops out.
    // Once the count excludes it again, the cleared image path still keeps the page out.
    work.workingPage.directions.push_back(Region);
    work.workingPage.directionCount = 3;
    EXPECT_EQ(indices(pagesToFill(work, true)), (std::vector<int>{1, 3}));
    work.workingPage.imagePath.clear();
    work.workingPage.directionCount = 2;
    EXPECT_EQ(indices(pagesToFill(work, true)), (std::vector<int>{1, 3}))
        << "nothing to search without a picture";
}

// The list is taken first, then the stored pages change before filling: one gains a region and one
// a new picture, and neither is filled.
TEST_F(PagesToFill, APageChangedWhileItWasSearchedIsLeftAlone) {
    std::vector<PageToFill> pages = found(pagesToFill(work, true));
    ASSERT_EQ(indices(pages), (std::vector<int>{1, 3}));
    work.pages[1].directions.push_back(Region);  // the author drew a region meanwhile
    work.pages[1].directionCount = 3;
    work.pages[3].imagePath = QStringLiteral("replaced.jpg");
    EXPECT_EQ(fillPages(work, pages, true), 0);
    EXPECT_EQ(work.pages[1].directions, (Entries{Stop, Move, Region}));
    EXPECT_EQ(work.pages[3].directions, (Entries{Move}));

    // With only one stored page left, both listed indices (1 and 3) lie past the count, so nothing
    // is filled.
    work.pageCount = 1;  // pages deleted meanwhile
    pages[0].storedIndex = 1;
    EXPECT_EQ(fillPages(work, pages, true), 0);
}

}  // namespace
