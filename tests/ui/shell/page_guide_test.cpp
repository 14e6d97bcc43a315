#include "ui/shell/shell_fixture.h"

#include <QMenu>
#include <QTest>

namespace {

using PageGuide = ShellFixture;

QStringList lines(const QListWidget* list) {
    QStringList l;
    for (int i = 0; i < list->count(); ++i) l << list->item(i)->text();
    return l;
}

WorkingPage twoTimingEntries() {
    WorkingPage wp;
    wp.directions = {Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)};
    wp.directionCount = 2;
    return wp;
}

TEST_F(PageGuide, StoreAppendsAndMovesToTheNextPage) {
    start();
    Work& work = state->work;
    resetWorkingPage(work);
    work.workingPage.imagePath = "p1.jpg";
    work.workingPage.directions.push_back(Direction::region({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}));
    work.workingPage.directionCount = 3;
    calls.clear();
    panelButton("ComToroku")->click();
    EXPECT_EQ(work.pageCount, 1);
    EXPECT_EQ(work.pages[0].imagePath, "p1.jpg");
    EXPECT_EQ(work.pages[0].directionCount, 3);
    EXPECT_EQ(lines(pageGuide()), QStringList({"1 ﾍﾟｰｼﾞ"}));
    EXPECT_EQ(pageGuide()->item(0)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(work.currentPage, 2);
    EXPECT_EQ(work.workingPage, twoTimingEntries());
    EXPECT_EQ(calls, QStringList({"clearWorkCanvas", "rebuildDirectionList", "redrawWorkCanvas", "resizeWorkCanvas"}));
}

TEST_F(PageGuide, StoreReplacesTheSelectedPageInPlace) {
    start();
    storePages(3);
    pageGuide()->setCurrentRow(0);
    Work& work = state->work;
    work.workingPage.directions[2] = Direction::region({{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}});
    panelButton("ComToroku")->click();
    EXPECT_EQ(work.pageCount, 3);
    EXPECT_EQ(work.pages[0].directions[2].points->at(0), (Point{5, 5}));
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(pageGuide()->count(), 3);
    EXPECT_EQ(pageGuide()->currentRow(), 0);  // the guide was not refilled
}

TEST_F(PageGuide, SelectingALineLoadsThatPage) {
    start();
    storePages(3);
    state->work.workingPage.imagePath = "unsaved.jpg";
    const QRect line = pageGuide()->visualItemRect(pageGuide()->item(1));
    QTest::mouseClick(pageGuide()->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(state->work.workingPage.imagePath, "p2.jpg");
    EXPECT_EQ(state->work.workingPage.directionCount, 3);
    EXPECT_EQ(state->work.currentPage, 2);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(calls, QStringList({"showPageImage", "rebuildDirectionList", "redrawWorkCanvas", "resizeWorkCanvas"}));
    // Editing the working page leaves the stored page alone.
    state->work.workingPage.directions[2].points->at(0) = {77, 77};
    EXPECT_EQ(state->work.pages[1].directions[2].points->at(0), (Point{0, 0}));
}

TEST_F(PageGuide, DeleteRemovesTheSelectedPageAndKeepsThePageNumber) {
    start();
    storePages(4);
    panelButton("ComDel")->click();  // nothing selected: nothing happens
    EXPECT_EQ(state->work.pageCount, 4);
    pageGuide()->setCurrentRow(1);
    const WorkingPage editing = state->work.workingPage;
    panelButton("ComDel")->click();
    EXPECT_EQ(state->work.pageCount, 3);
    EXPECT_EQ(lines(pageGuide()), QStringList({"1 ﾍﾟｰｼﾞ", "2 ﾍﾟｰｼﾞ", "3 ﾍﾟｰｼﾞ"}));
    EXPECT_EQ(state->work.pages[1].imagePath, "p3.jpg");
    EXPECT_EQ(state->work.currentPage, 2);
    EXPECT_EQ(pageNumberBox()->text(), "2");
    EXPECT_EQ(state->work.workingPage, editing);
    panelButton("ComDel")->click();  // the refilled guide has no selection
    EXPECT_EQ(state->work.pageCount, 3);
}

TEST_F(PageGuide, NewPageAsksForAFileAndStandsPastTheLastPage) {
    start();
    storePages(3);
    pageGuide()->setCurrentRow(0);
    calls.clear();
    panelButton("ComSinki")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "ファイルをドラッグしてください");
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(pageNumberBox()->text(), "4");
    EXPECT_EQ(state->work.currentPage, 4);
    EXPECT_EQ(state->work.workingPage, twoTimingEntries());
    EXPECT_EQ(calls, QStringList({"clearWorkCanvas", "rebuildDirectionList"}));
    // The next store appends page 4, even when the box showed 4 already.
    panelButton("ComSinki")->click();
    state->work.workingPage.imagePath = "p4.jpg";
    panelButton("ComToroku")->click();
    EXPECT_EQ(state->work.pageCount, 4);
    EXPECT_EQ(state->work.pages[2].imagePath, "p3.jpg");
}

TEST_F(PageGuide, TypedPageNumberChoosesTheStoreTarget) {
    start();
    storePages(3);
    const struct {
        const char* typed;
        int currentPage;
    } table[] = {{"2", 2}, {" 3x", 3}, {"2.5", 2}, {"abc", 0}, {"", 0}, {"-1", -1}};
    for (const auto& row : table) {
        pageNumberBox()->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(state->work.currentPage, row.currentPage) << row.typed;
    }
    pageNumberBox()->clear();
    QTest::keyClicks(pageNumberBox(), "2");
    state->work.workingPage = twoTimingEntries();
    state->work.workingPage.imagePath = "new2.jpg";
    panelButton("ComToroku")->click();
    EXPECT_EQ(state->work.pages[1].imagePath, "new2.jpg");
    EXPECT_EQ(state->work.pageCount, 3);
}

TEST_F(PageGuide, StoreWithNoUsablePageNumberIsRefused) {
    start();
    storePages(2);
    pageNumberBox()->setText("0");
    state->work.workingPage.imagePath = "x.jpg";
    panelButton("ComToroku")->click();
    EXPECT_EQ(state->work.pageCount, 2);
    EXPECT_EQ(state->work.pages[0].imagePath, "p1.jpg");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(calls, QStringList({"redrawWorkCanvas", "resizeWorkCanvas"}));
}

TEST_F(PageGuide, StoreOfAnEmptyDirectionListOnlyRedraws) {
    start();
    storePages(1);
    state->work.workingPage = {};
    panelButton("ComToroku")->click();
    EXPECT_EQ(state->work.pageCount, 1);
    EXPECT_EQ(calls, QStringList({"redrawWorkCanvas", "resizeWorkCanvas"}));
}

TEST_F(PageGuide, ClearResetsTheWorkingPageOnly) {
    start();
    storePages(2);
    pageGuide()->setCurrentRow(1);
    calls.clear();
    panelButton("ComClear")->click();
    EXPECT_EQ(state->work.workingPage, twoTimingEntries());
    EXPECT_EQ(state->work.currentPage, 2);
    EXPECT_EQ(state->work.pages[1].directionCount, 3);
    EXPECT_EQ(calls, QStringList({"clearWorkCanvas", "clearDirectionList", "rebuildDirectionList"}));
}

TEST_F(PageGuide, MenuCommandsReachTheirHooks) {
    start();
    const struct {
        const char* action;
        QStringList expected;
    } table[] = {
        {"mnuData_loadNew", {"loadPicture(new)"}},
        {"mnuData_loadReplace", {"loadPicture(replace)"}},
        {"mnuData_preview", {"runPreview"}},
        {"mnuData_convert", {"runExport:FormBt"}},
        {"mnuEdit_enclose", {"encloseWholeImage"}},
        {"mnuRitu(15)", {"setZoom(1.5)", "redrawWorkCanvas", "resizeWorkCanvas"}},
        {"mnuRitu(5)", {"setZoom(0.5)", "redrawWorkCanvas", "resizeWorkCanvas"}},
    };
    for (const auto& row : table) {
        calls.clear();
        QAction* a = panelAction(QString::fromUtf8(row.action));
        ASSERT_NE(a, nullptr) << row.action;
        a->trigger();
        EXPECT_EQ(calls, row.expected) << row.action;
    }
    QStringList zoomTexts;
    for (const QAction* a : panel()->findChild<QMenu*>("mnuRitu")->actions()) zoomTexts << a->text();
    EXPECT_EQ(zoomTexts, QStringList({"0.5", "0.8", "1", "1.2", "1.5", "2"}));
    calls.clear();
    panelButton("ComPrv")->click();
    panelButton("ComAllChg")->click();
    panelButton("Command1")->click();
    EXPECT_EQ(calls, QStringList({"runPreview", "runExport:FormBt", "redrawWorkCanvas", "resizeWorkCanvas"}));
}

}  // namespace
