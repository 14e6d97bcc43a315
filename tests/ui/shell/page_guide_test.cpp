/*
 * Tests of the control panel's page guide, page number box, buttons and menu actions over a
 * ShellFixture editor. Each test starts the shell, usually stores pages through the fixture, then
 * drives the guide by mouse clicks and keys and the panel by button and action names, and checks
 * the work's pages, currentPage and workingPage. The page number box and currentPage move
 * together, and the guide's highlighted row follows the current page, staying at -1 while that
 * page has no line. The fixture's calls list records what the other windows are asked to do.
 */
#include "ui/shell/shell_fixture.h"

#include <QMenu>
#include <QTest>

namespace {

using PageGuide = ShellFixture;

// Collects every row's text in order, so the whole guide can be compared with one list.
QStringList lines(const QListWidget* list) {
    QStringList l;
    for (int i = 0; i < list->count(); ++i) l << list->item(i)->text();
    return l;
}

// The working page that a cleared or new page must equal: a stop time and a move time entry of
// 1000 each, with a count of 2.
WorkingPage twoTimingEntries() {
    WorkingPage wp;
    wp.directions = {Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)};
    wp.directionCount = 2;
    return wp;
}

// Clicks the centre of the row's rectangle on the viewport, which takes the list's mouse events,
// so the click goes the same way a user's would.
void clickLine(QListWidget* guide, int row) {
    const QRect line = guide->visualItemRect(guide->item(row));
    QTest::mouseClick(guide->viewport(), Qt::LeftButton, {}, line.center());
}

// Appends a closed unit square whose last point repeats the first, and keeps directionCount equal
// to the size of directions.
void addRegion(WorkingPage& page) {
    page.directions.push_back(Direction::region({{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}}));
    page.directionCount = int(page.directions.size());
}

// After an image and one region, storing appends page 1 with three entries, shows it as one line
// whose UserRole data is its index 0, and readies page 2 with a new working page.
TEST_F(PageGuide, StoreAppendsAndMovesToTheNextPage) {
    start();
    session().loadPageImage("p1.jpg", true);
    editEntries(addRegion);
    panelButton("ComToroku")->click();
    EXPECT_EQ(work().pageCount, 1);
    EXPECT_EQ(work().pages[0].imagePath, "p1.jpg");
    EXPECT_EQ(work().pages[0].directionCount, 3);
    EXPECT_EQ(lines(pageGuide()), QStringList({"1 ﾍﾟｰｼﾞ"}));
    EXPECT_EQ(pageGuide()->item(0)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(work().currentPage, 2);
    EXPECT_EQ(work().workingPage, twoTimingEntries());
    EXPECT_EQ(pageGuide()->currentRow(), -1) << "page 2 has no line yet";
}

TEST_F(PageGuide, StoreReplacesTheSelectedPageInPlace) {
    start();
    storePages(3);
    clickLine(pageGuide(), 0);
    editEntries([](WorkingPage& p) { p.directions[2] = Direction::region({{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}}); });
    panelButton("ComToroku")->click();
    EXPECT_EQ(work().pageCount, 3);
    EXPECT_EQ(work().pages[0].directions[2].points->at(0), (Point{5, 5}));
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(pageGuide()->count(), 3);
    EXPECT_EQ(pageGuide()->currentRow(), 0);
}

// Clicking row 1 loads pages[1] and sets the page number to 2, one more than the row.
TEST_F(PageGuide, ClickingALineLoadsThatPageAndTheHighlightedLineToo) {
    start();
    storePages(3);
    clickLine(pageGuide(), 1);
    EXPECT_EQ(work().workingPage.imagePath, "p2.jpg");
    EXPECT_EQ(work().workingPage.directionCount, 3);
    EXPECT_EQ(work().currentPage, 2);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(pageGuide()->currentRow(), 1);

    // Cleared, then the highlighted line clicked again: the stored page comes back.
    panelButton("ComClear")->click();
    ASSERT_EQ(work().workingPage, twoTimingEntries());
    // Clicking the row that is already highlighted still loads it; a guide that reacted only to a
    // change of row would leave the cleared page in place.
    clickLine(pageGuide(), 1);
    EXPECT_EQ(work().workingPage.imagePath, "p2.jpg");
    // The stored page still has its original first point, so Clear touched only the working page.
    EXPECT_EQ(work().pages[1].directions[2].points->at(0), (Point{0, 0}));
}

// Down only moves the highlight while currentPage stays 1; Return loads the highlighted row.
TEST_F(PageGuide, EnterLoadsTheChosenLineWhileMovingTheHighlightLoadsNothing) {
    start();
    storePages(3);
    clickLine(pageGuide(), 0);
    pageGuide()->setFocus();
    QTest::keyClick(pageGuide(), Qt::Key_Down);
    EXPECT_EQ(pageGuide()->currentRow(), 1);
    EXPECT_EQ(work().currentPage, 1) << "moving the highlight loads nothing";
    QTest::keyClick(pageGuide(), Qt::Key_Return);
    EXPECT_EQ(work().currentPage, 2);
    EXPECT_EQ(work().workingPage.imagePath, "p2.jpg");
}

// Refilling the guide and moving focus into and out of it keep the unstored drawing, the current
// page 3 past the two stored ones, and no highlighted row.
TEST_F(PageGuide, RefillsAndFocusNeverLoadAPage) {
    start();
    storePages(2);
    session().loadPageImage("drawn.jpg", true);
    editEntries(addRegion);
    const WorkingPage drawn = work().workingPage;
    panel()->fillPageGuide();
    pageGuide()->setFocus();
    panelButton("ComSinki")->setFocus();
    pageGuide()->setFocus();
    EXPECT_EQ(work().workingPage, drawn);
    EXPECT_EQ(work().currentPage, 3);
    EXPECT_EQ(pageGuide()->currentRow(), -1);
}

TEST_F(PageGuide, SwitchingPagesNeverLosesUnstoredEdits) {
    start();
    storePages(3);
    clickLine(pageGuide(), 0);
    editEntries(addRegion);
    const WorkingPage edited = work().workingPage;
    clickLine(pageGuide(), 2);
    EXPECT_EQ(work().workingPage.imagePath, "p3.jpg");
    panelAction("mnuEdit_undo")->trigger();
    EXPECT_EQ(work().workingPage, edited);
    EXPECT_EQ(work().currentPage, 1);
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(pageGuide()->currentRow(), 0) << "the highlighted line follows the page number";
}

// After row 1 is deleted the later pages move up, the lines are renumbered, the number stays 2 and
// the working page loaded from the deleted page is kept; undo puts the page back.
TEST_F(PageGuide, DeleteRemovesTheSelectedPageAndKeepsThePageNumber) {
    start();
    storePages(4);
    pageGuide()->setCurrentRow(-1);
    panelButton("ComDel")->click();  // nothing selected: nothing happens
    EXPECT_EQ(work().pageCount, 4);
    clickLine(pageGuide(), 1);
    const WorkingPage editing = work().workingPage;
    panelButton("ComDel")->click();
    EXPECT_EQ(work().pageCount, 3);
    EXPECT_EQ(lines(pageGuide()), QStringList({"1 ﾍﾟｰｼﾞ", "2 ﾍﾟｰｼﾞ", "3 ﾍﾟｰｼﾞ"}));
    EXPECT_EQ(work().pages[1].imagePath, "p3.jpg");
    EXPECT_EQ(work().currentPage, 2);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(work().workingPage, editing);
    panelAction("mnuEdit_undo")->trigger();
    EXPECT_EQ(work().pageCount, 4);
    EXPECT_EQ(work().pages[1].imagePath, "p2.jpg");
    EXPECT_EQ(lines(pageGuide()).size(), 4);
}

// The button asks for a file with one OK-only message, then stands at page 4, one past the three
// stored, with a new working page; storing then appends after p3.
TEST_F(PageGuide, NewPageAsksForAFileAndStandsPastTheLastPage) {
    start();
    storePages(3);
    clickLine(pageGuide(), 0);
    panelButton("ComSinki")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "ファイルをドラッグしてください");
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(pageNumberBox()->text(), "4");
    EXPECT_EQ(work().currentPage, 4);
    EXPECT_EQ(work().workingPage, twoTimingEntries());
    session().loadPageImage("p4.jpg", false);
    panelButton("ComToroku")->click();
    EXPECT_EQ(work().pageCount, 4);
    EXPECT_EQ(work().pages[2].imagePath, "p3.jpg");
    EXPECT_EQ(work().pages[3].imagePath, "p4.jpg");
}

// Each text sets currentPage from its leading number: " 3x" gives 3, "2.5" gives 2, text without a
// number gives 0 and "-1" gives -1; afterwards typing "2" before storing replaces page 2.
TEST_F(PageGuide, TypedPageNumberChoosesTheStoreTarget) {
    start();
    storePages(3);
    const struct {
        const char* typed;
        int currentPage;
    } table[] = {{"2", 2}, {" 3x", 3}, {"2.5", 2}, {"abc", 0}, {"", 0}, {"-1", -1}};
    for (const auto& row : table) {
        pageNumberBox()->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(work().currentPage, row.currentPage) << row.typed;
    }
    session().loadPageImage("new2.jpg", true);
    editEntries(addRegion);
    pageNumberBox()->clear();
    QTest::keyClicks(pageNumberBox(), "2");
    panelButton("ComToroku")->click();
    EXPECT_EQ(work().pages[1].imagePath, "new2.jpg");
    EXPECT_EQ(work().pageCount, 3);
}

// Page number 0 is not usable, so storing changes no page and shows one message with the
// exclamation icon.
TEST_F(PageGuide, StoreWithNoUsablePageNumberIsRefused) {
    start();
    storePages(2);
    session().loadPageImage("x.jpg", true);
    pageNumberBox()->setText("0");
    panelButton("ComToroku")->click();
    EXPECT_EQ(work().pageCount, 2);
    EXPECT_EQ(work().pages[0].imagePath, "p1.jpg");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
}

// Clear on page 2 resets the working page but keeps the page number and the stored page's three
// entries.
TEST_F(PageGuide, ClearResetsTheWorkingPageOnly) {
    start();
    storePages(2);
    clickLine(pageGuide(), 1);
    panelButton("ComClear")->click();
    EXPECT_EQ(work().workingPage, twoTimingEntries());
    EXPECT_EQ(work().currentPage, 2);
    EXPECT_EQ(work().pages[1].directionCount, 3);
}

// Undo starts disabled and each step's name goes into the action texts; after one undo, redo names
// the region step and undo names the image load before it.
TEST_F(PageGuide, UndoAndRedoNameTheStepAndFollowTheStack) {
    start();
    QAction* undo = panelAction("mnuEdit_undo");
    QAction* redo = panelAction("mnuEdit_redo");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    session().loadPageImage("p1.jpg", true);
    editEntries(addRegion);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "元に戻す: 領域の追加");
    undo->trigger();
    EXPECT_EQ(undo->text(), "元に戻す: 画像の読み込み");
    EXPECT_EQ(redo->text(), "やり直し: 領域の追加");
    redo->trigger();
    EXPECT_EQ(work().workingPage.directionCount, 3);
}

TEST_F(PageGuide, MenuCommandsAskTheirWindows) {
    start();
    const struct {
        const char* action;
        QStringList expected;
    } table[] = {
        {"mnuData_loadNew", {"loadPicture(new)"}},
        {"mnuData_loadReplace", {"loadPicture(replace)"}},
        {"mnuData_preview", {"preview"}},
        {"mnuData_convert", {"export"}},
        {"mnuEdit_enclose", {"enclose"}},
        {"mnuRitu(15)", {"zoom(1.5)"}},
        {"mnuRitu(5)", {"zoom(0.5)"}},
    };
    // The calls list is cleared before each action, so every action must make exactly the requests
    // in its row.
    for (const auto& row : table) {
        calls.clear();
        QAction* a = panelAction(QString::fromUtf8(row.action));
        ASSERT_NE(a, nullptr) << row.action;
        a->trigger();
        EXPECT_EQ(calls, row.expected) << row.action;
    }
    QStringList zoomTexts;
    // The empty text between "2" and the fit entry is the separator's action.
    for (const QAction* a : panel()->findChild<QMenu*>("mnuRitu")->actions()) zoomTexts << a->text();
    EXPECT_EQ(zoomTexts,
              QStringList({"0.5", "0.8", "1", "1.2", "1.5", "2", "", "ウィンドウに合わせる", "100%"}));
    calls.clear();
    // The three buttons must make, in order, the same requests as the preview and convert items,
    // followed by a redraw.
    panelButton("ComPrv")->click();
    panelButton("ComAllChg")->click();
    panelButton("Command1")->click();
    EXPECT_EQ(calls, QStringList({"preview", "export", "redraw"}));
}

}  // namespace
