/*
 * Tests the page model of Work. resetWorkingPage seeds the working page with two timing
 * directions. storeWorkingPage copies the working page into the stored page chosen by currentPage,
 * either replacing it or appending one page. loadPage copies a stored page into the working page
 * deeply, and deletePage closes the gap left by the removed page. checkPageImage reports a missing
 * image file together with its path.
 */
#include "core/model/work.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The region polygon is closed by repeating its first corner, so it holds five points.
Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A work with `n` stored pages whose images are named p1.jpg .. pn.jpg.
Work workWithPages(int n) {
    Work work;
    for (int i = 1; i <= n; ++i) {
        resetWorkingPage(work);
        work.workingPage.imagePath = QStringLiteral("p%1.jpg").arg(i);
        // Setting currentPage to one past the last page makes each store append a page.
        work.currentPage = work.pageCount + 1;
        EXPECT_EQ(storeWorkingPage(work), StoreResult::Appended);
    }
    return work;
}

// A default Work has no directions. After a reset there are exactly a stop time and a move time of
// 1000 each, neither has points, and the image path is cleared.
TEST(WorkingPage, ResetHoldsStopThenMoveOfOneSecond) {
    Work work;
    EXPECT_EQ(work.workingPage.directionCount, 0);
    work.workingPage.imagePath = "x.jpg";
    resetWorkingPage(work);
    ASSERT_EQ(work.workingPage.directionCount, 2);
    EXPECT_EQ(work.workingPage.directions[0], Direction::timing(KindStopTime, 1000));
    EXPECT_EQ(work.workingPage.directions[1], Direction::timing(KindMoveTime, 1000));
    EXPECT_FALSE(work.workingPage.directions[0].points.has_value());
    EXPECT_TRUE(work.workingPage.imagePath.isEmpty());
}

TEST(StoreWorkingPage, TargetsByCurrentPage) {
    struct Case {
        const char* what;
        int pages;
        int currentPage;
        StoreResult result;
        int pageCountAfter;
        int currentPageAfter;
        int changedIndex;  // page that now holds the working page, -1 none
    };
    // With no pages, any currentPage appends page 1. With pages, a currentPage past the end
    // appends exactly one page and moves currentPage to it. A currentPage of 0 or below gives
    // NoTarget and leaves both the pages and currentPage as they were.
    const Case cases[] = {
        {"no pages appends page 1 whatever currentPage", 0, 7, StoreResult::Appended, 1, 1, 0},
        {"no pages and currentPage 0 still appends", 0, 0, StoreResult::Appended, 1, 1, 0},
        {"stored page is replaced in place", 3, 2, StoreResult::Replaced, 3, 2, 1},
        {"one past the end appends", 3, 4, StoreResult::Appended, 4, 4, 3},
        {"far past the end appends exactly one", 3, 9, StoreResult::Appended, 4, 4, 3},
        {"page 0 with pages has no target", 3, 0, StoreResult::NoTarget, 3, 0, -1},
        {"negative page has no target", 3, -2, StoreResult::NoTarget, 3, -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Work work = workWithPages(c.pages);
        const std::vector<Page> before = work.storedPages();
        resetWorkingPage(work);
        // The reset leaves two directions, so adding a region and setting directionCount to 3
        // keeps the count and the vector size equal. The later checks look at both.
        work.workingPage.directions.push_back(rect(0, 0, 10, 10));
        work.workingPage.directionCount = 3;
        work.workingPage.imagePath = "new.jpg";
        work.currentPage = c.currentPage;

        EXPECT_EQ(storeWorkingPage(work), c.result);
        EXPECT_EQ(work.pageCount, c.pageCountAfter);
        EXPECT_EQ(work.currentPage, c.currentPageAfter);
        for (int i = 0; i < work.pageCount; ++i) {
            const Page& page = work.pages[static_cast<std::size_t>(i)];
            if (i == c.changedIndex) {
                EXPECT_EQ(page.imagePath, "new.jpg");
                EXPECT_EQ(page.directionCount, 3);
                EXPECT_EQ(page.directions.size(), 3u);
            } else {
                // Every page other than the target must compare equal to its state before the
                // store.
                EXPECT_EQ(page, before[static_cast<std::size_t>(i)]);
            }
        }
    }
}

TEST(StoreWorkingPage, EmptyDirectionListChangesNothing) {
    Work work = workWithPages(2);
    const std::vector<Page> before = work.storedPages();
    // A default WorkingPage has a directionCount of 0, which gives Empty and changes no stored
    // page.
    work.workingPage = WorkingPage{};
    work.currentPage = 1;
    EXPECT_EQ(storeWorkingPage(work), StoreResult::Empty);
    EXPECT_EQ(work.storedPages(), before);
}

TEST(StoreWorkingPage, KeepsTheStoredSpareText) {
    Work work = workWithPages(1);
    // spareText lives only on the stored page, and replacing that page keeps it instead of
    // clearing it.
    work.pages[0].spareText = "kept";
    work.currentPage = 1;
    EXPECT_EQ(storeWorkingPage(work), StoreResult::Replaced);
    EXPECT_EQ(work.pages[0].spareText, QByteArray("kept"));
}

TEST(LoadPage, CopiesDeeplySoEditsDoNotReachTheStoredPage) {
    Work work = workWithPages(1);
    work.workingPage.directions.push_back(rect(0, 0, 50, 50));
    work.workingPage.directionCount = 3;
    work.currentPage = 1;
    ASSERT_EQ(storeWorkingPage(work), StoreResult::Replaced);

    // After loadPage the working page must own its own copies. Changing a point or a value in it
    // leaves pages[0] with its region starting at (0, 0) and its stop time of 1000.
    loadPage(work, 0);
    (*work.workingPage.directions[2].points)[0] = {99, 99};
    work.workingPage.directions[0].value = 5;
    EXPECT_EQ((*work.pages[0].directions[2].points)[0], (Point{0, 0}));
    EXPECT_EQ(work.pages[0].directions[0].value, 1000);
}

TEST(DeletePage, ClosesTheGapAndKeepsCurrentPage) {
    Work work = workWithPages(4);
    work.currentPage = 3;
    const WorkingPage editing = work.workingPage;
    // The index is 0-based, so this removes p2.jpg. Neither currentPage nor the working page is
    // adjusted.
    deletePage(work, 1);
    ASSERT_EQ(work.pageCount, 3);
    EXPECT_EQ(work.pages[0].imagePath, "p1.jpg");
    EXPECT_EQ(work.pages[1].imagePath, "p3.jpg");
    EXPECT_EQ(work.pages[2].imagePath, "p4.jpg");
    EXPECT_EQ(work.currentPage, 3);
    EXPECT_EQ(work.workingPage, editing);
    // The guide lines are renumbered from 1 to the new count after a delete.
    EXPECT_EQ(pageGuideLines(work), (QStringList{"1 ﾍﾟｰｼﾞ", "2 ﾍﾟｰｼﾞ", "3 ﾍﾟｰｼﾞ"}));
}

TEST(DeletePage, ThenStoreAppendsAFreshPageAfterTheLastInUse) {
    Work work = workWithPages(3);
    deletePage(work, 2);
    resetWorkingPage(work);
    work.workingPage.imagePath = "fresh.jpg";
    work.currentPage = 3;
    // The delete leaves two pages, so currentPage 3 is one past the end and appends. The new page
    // starts with empty spareText.
    EXPECT_EQ(storeWorkingPage(work), StoreResult::Appended);
    EXPECT_EQ(work.pageCount, 3);
    EXPECT_EQ(work.pages[2].imagePath, "fresh.jpg");
    EXPECT_TRUE(work.pages[2].spareText.isEmpty());
}

TEST(PageImage, MissingFileGivesTheMessageWithThePath) {
    TempDir dir;
    const QString present = dir.write("a.jpg", "x");
    EXPECT_TRUE(checkPageImage(present).exists);
    const PageImageCheck missing = checkPageImage(dir.file("gone.jpg"));
    EXPECT_FALSE(missing.exists);
    // The message is the fixed text, two carriage returns, then the path.
    EXPECT_EQ(missing.message, QStringLiteral("ファイルが存在しません\r\r") + dir.file("gone.jpg"));
    // A folder is not accepted as a page image.
    EXPECT_FALSE(checkPageImage(dir.path()).exists);
}

}  // namespace
