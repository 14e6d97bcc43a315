// The editor's panel proposals as the program wires them: the menu entries,
// the window "コマの候補" driven by real clicks, the canvas drawing, and the
// all-pages run on its worker thread with its progress dialog.
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTest>

#include "../shell/shell_fixture.h"
#include "core/detect/panel_detector.h"
#include "core/detect/reading_order_setting.h"
#include "support/panel_grid_page.h"
#include "support/widget_child.h"
#include "ui/canvas/work_canvas.h"
#include "ui/detect/all_pages_detection.h"
#include "ui/detect/panel_detection_commands.h"
#include "ui/detect/panel_proposal_window.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"

namespace {

using Outlines = PanelOutlines;

// Starts the whole program for each test and finds the panel commands in its frame; attach() is
// called again after shell.reset() to check what a restart keeps.
class PanelDetectionTest : public ShellFixture {
protected:
    void SetUp() override { attach(); }
    void attach() {
        start();
        canvas = attachWorkCanvas(*shell);
        commands = shell->frame()->findChild<PanelDetectionCommands*>();
        ASSERT_NE(commands, nullptr);
    }
    QString gridPage(const QString& name) { return writePanelGridPage(dir.file(name)); }
    // The expected outlines come from running detectPanels on the same file, so the tests check
    // the wiring and order rather than the detector's geometry.
    static Outlines detected(const QString& page, ReadingOrder order) {
        return detectPanels(QImage(page), order);
    }
    // A stored page showing `image` with the two starting times and no region.
    void storeBarePage(const QString& image) {
        session().loadPageImage(image, true);
        // The page must be appended as a new stored page, or later page indices would point at the
        // wrong page.
        ASSERT_EQ(session().storePage(), StoreResult::Appended);
    }
    // Collects region outlines among the first `count` entries, skipping timing entries and
    // keeping stored order, so equality with detected() also checks the order.
    static Outlines regionsOf(const std::vector<Direction>& entries, int count) {
        Outlines outlines;
        for (int i = 0; i < count; ++i)
            if (entries[std::size_t(i)].isRegion()) outlines.push_back(*entries[std::size_t(i)].points);
        return outlines;
    }
    Outlines storedRegions(int index) const {
        const Page& page = work().pages[std::size_t(index)];
        return regionsOf(page.directions, page.directionCount);
    }
    Outlines workingRegions() const {
        return regionsOf(work().workingPage.directions, work().workingPage.directionCount);
    }
    PanelProposalWindow& window() const { return commands->window(); }
    QPushButton* windowButton(const char* name) const { return child<QPushButton>(window(), name); }
    QListWidget* proposalList() const { return child<QListWidget>(window(), "lstProposals"); }
    QStringList listLines() const {
        QStringList lines;
        for (int i = 0; i < proposalList()->count(); ++i) lines << proposalList()->item(i)->text();
        return lines;
    }
    void clickLine(int row) {
        QListWidget* list = proposalList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Pixels of the proposals' magenta in the canvas's stored layers.
    int magentaPixels() const {
        const QImage area = canvas->surface().persistentArea(canvas->surface().rect());
        int count = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QColor c = area.pixelColor(x, y);
                count += c.red() > 200 && c.blue() > 200 && c.green() < 90;
            }
        return count;
    }
    AllPagesDetection& allPages() const { return commands->allPages(); }
    // Waits for the run to end as the dialog sees it, then for the worker's search to finish, up
    // to 20 s each; after a cancel running() can be false while the worker is still searching.
    void waitForTheRun() {
        QTRY_VERIFY_WITH_TIMEOUT(!allPages().running(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!allPages().searching(), 20000);
    }

    WorkCanvas* canvas = nullptr;
    PanelDetectionCommands* commands = nullptr;
};

// The menu entry shows four numbered proposals as magenta dashes without an undo step; accepting
// all adds them as regions in right-to-left order as one step, clears the list and the dashes, and
// one undo restores the working page exactly.
TEST_F(PanelDetectionTest, TheCommandShowsNumberedDashedProposalsAndAcceptAllAddsThemAsOneStep) {
    const QString page = gridPage("grid.jpg");
    canvas->SetPicLoad(page, 0);
    const WorkingPage before = work().workingPage;
    const int steps = session().undoStack().count();
    EXPECT_EQ(magentaPixels(), 0);

    QAction* detect = panelAction("mnuEdit_detectPanels");
    ASSERT_NE(detect, nullptr);
    EXPECT_EQ(detect->text(), "コマを自動検出");
    detect->trigger();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), "コマの候補");
    ASSERT_EQ(listLines().size(), 4);
    EXPECT_TRUE(listLines()[0].startsWith("候補1"));
    EXPECT_EQ(child<QLabel>(window(), "lblProposals")->text(), "4 件の候補（読む順の番号）");
    EXPECT_GT(magentaPixels(), 400) << "four dashed outlines";
    EXPECT_EQ(session().undoStack().count(), steps);

    QTest::mouseClick(windowButton("cmdAcceptAll"), Qt::LeftButton);
    EXPECT_EQ(workingRegions(), detected(page, ReadingOrder::RightToLeft));
    EXPECT_EQ(session().undoStack().count(), steps + 1);
    EXPECT_EQ(session().undoStack().undoText(), "コマの追加");
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_FALSE(windowButton("cmdAcceptAll")->isEnabled());
    EXPECT_EQ(magentaPixels(), 0);

    session().undoStack().undo();
    EXPECT_EQ(work().workingPage, before);
}

// Accepting the third line adds only that proposal and selects the new entry; the lines left keep
// their canvas numbers, so the third line now reads proposal 4. Reject and Delete discard
// proposals 1 and 2 without an undo step, and Return accepts the one left, found[3].
TEST_F(PanelDetectionTest, EachProposalIsAcceptedOrRejectedWithOneClick) {
    const QString page = gridPage("grid.jpg");
    canvas->SetPicLoad(page, 0);
    const Outlines found = detected(page, ReadingOrder::RightToLeft);
    panelAction("mnuEdit_detectPanels")->trigger();
    const int steps = session().undoStack().count();

    clickLine(2);
    EXPECT_EQ(commands->proposals().current(), 2);
    QTest::mouseClick(windowButton("cmdAccept"), Qt::LeftButton);
    EXPECT_EQ(workingRegions(), Outlines{found[2]});
    EXPECT_EQ(session().selectedEntry(), work().workingPage.directionCount - 1)
        << "selected, to correct in place";
    ASSERT_EQ(listLines().size(), 3);
    EXPECT_TRUE(listLines()[2].startsWith("候補4")) << "the numbers stay those on the canvas";
    EXPECT_EQ(proposalList()->currentRow(), 2) << "the next one is chosen";

    clickLine(0);
    QTest::mouseClick(windowButton("cmdReject"), Qt::LeftButton);
    ASSERT_EQ(listLines().size(), 2);
    EXPECT_TRUE(listLines()[0].startsWith("候補2"));
    QTest::keyClick(proposalList(), Qt::Key_Delete);
    EXPECT_EQ(listLines().size(), 1);
    EXPECT_EQ(session().undoStack().count(), steps + 1) << "rejecting is no step of the work";

    QTest::keyClick(proposalList(), Qt::Key_Return);
    EXPECT_EQ(workingRegions(), (Outlines{found[2], found[3]}));
    EXPECT_EQ(child<QLabel>(window(), "lblProposals")->text(), "残りの候補はありません。");
    EXPECT_FALSE(windowButton("cmdAccept")->isEnabled());
    EXPECT_FALSE(windowButton("cmdReject")->isEnabled());
}

// Switching to left-to-right renumbers the proposals at once and writes the setting, so after a
// restart that radio button is checked and a new detection and accept-all use that order.
TEST_F(PanelDetectionTest, TheOrderChoiceRenumbersTheProposalsAndIsKeptForTheNextStart) {
    const QString page = gridPage("grid.jpg");
    canvas->SetPicLoad(page, 0);
    panelAction("mnuEdit_detectPanels")->trigger();
    auto* rightToLeft = child<QRadioButton>(window(), "optRightToLeft");
    auto* leftToRight = child<QRadioButton>(window(), "optLeftToRight");
    EXPECT_TRUE(rightToLeft->isChecked());
    EXPECT_EQ(commands->proposals().all()[0].outline, detected(page, ReadingOrder::RightToLeft)[0]);

    QTest::mouseClick(leftToRight, Qt::LeftButton);
    EXPECT_EQ(commands->proposals().all()[0].outline, detected(page, ReadingOrder::LeftToRight)[0]);
    EXPECT_EQ(readingOrderSetting(state->program), ReadingOrder::LeftToRight);

    shell.reset();
    attach();
    EXPECT_TRUE(child<QRadioButton>(window(), "optLeftToRight")->isChecked());
    canvas->SetPicLoad(page, 0);
    panelAction("mnuEdit_detectPanels")->trigger();
    EXPECT_EQ(commands->proposals().all()[0].outline, detected(page, ReadingOrder::LeftToRight)[0]);
    QTest::mouseClick(windowButton("cmdAcceptAll"), Qt::LeftButton);
    EXPECT_EQ(workingRegions(), detected(page, ReadingOrder::LeftToRight));
}

// Two failures, each reported by one message with no window: no picture at all, and a picture cut
// to its first 700 bytes, whose message names the file with native separators.
TEST_F(PanelDetectionTest, WithoutAReadablePictureTheAuthorIsToldWhy) {
    panelAction("mnuEdit_detectPanels")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, PanelDetectionCommands::NoPictureMessage);
    EXPECT_FALSE(window().isVisible());

    // Truncating a valid JPEG gives a file that exists but does not decode.
    const QString broken = dir.write("broken.jpg", readAll(gridPage("grid.jpg")).left(700));
    session().loadPageImage(broken, true);
    prompter.messages.clear();
    panelAction("mnuEdit_detectPanels")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(PanelDetectionCommands::UnreadableMessage));
    EXPECT_TRUE(prompter.messages[0].text.contains(QDir::toNativeSeparators(broken)));
    EXPECT_FALSE(window().isVisible());
}

// Four stored pages: three bare, one of them truncated, and one stored with a region. The run
// counts only the three without regions, fills the readable ones, leaves the rest as they were and
// names the unreadable one by its 1-based number 4; it is one undo step, and after redo a second
// run has only page 4 left.
TEST_F(PanelDetectionTest, AllPagesFillsOnlyPagesWithoutRegionsAsOneStepAndNamesAnUnreadablePicture) {
    const QString first = gridPage("first.jpg");
    const QString third = gridPage("third.jpg");
    const QString broken = dir.write("broken.jpg", readAll(first).left(700));
    storeBarePage(first);
    storePage(gridPage("second.jpg"), 40);
    storeBarePage(third);
    storeBarePage(broken);
    prompter.messages.clear();
    const std::vector<Page> before = work().storedPages();
    const int steps = session().undoStack().count();

    QAction* all = panelAction("mnuEdit_detectAllPages");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), "すべてのページで検出");
    all->trigger();
    ASSERT_TRUE(allPages().running());
    ASSERT_NE(allPages().progress(), nullptr);
    EXPECT_TRUE(allPages().progress()->isVisible());
    // The maximum counts the pages without regions: pages 1, 3 and 4.
    EXPECT_EQ(allPages().progress()->maximum(), 3);
    waitForTheRun();

    EXPECT_EQ(storedRegions(0), detected(first, ReadingOrder::RightToLeft));
    EXPECT_EQ(work().pages[1], before[1]) << "a page with a region is left alone";
    EXPECT_EQ(storedRegions(2), detected(third, ReadingOrder::RightToLeft));
    EXPECT_EQ(work().pages[3], before[3]);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QString message = prompter.messages[0].text;
    EXPECT_TRUE(message.startsWith(AllPagesDetection::UnreadableMessage));
    EXPECT_TRUE(message.contains("4 ページ: " + QDir::toNativeSeparators(broken))) << message.toStdString();
    EXPECT_FALSE(message.contains("1 ページ"));

    EXPECT_EQ(session().undoStack().count(), steps + 1);
    EXPECT_EQ(session().undoStack().undoText(), "すべてのページで検出");
    session().undoStack().undo();
    EXPECT_EQ(work().storedPages(), before);

    // Redo restores the found regions, so only page 4 still lacks one for the second run.
    session().undoStack().redo();
    prompter.messages.clear();
    all->trigger();
    EXPECT_EQ(allPages().progress()->maximum(), 1)
        << "only the unreadable page is left, and it is tried again";
    waitForTheRun();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("4 ページ"));
}

// When the working page shows stored page 0, the run's regions go into it as well and it is not
// left marked unstored.
TEST_F(PanelDetectionTest, TheWorkingPageShowingAStoredPageIsFilledWithIt) {
    const QString page = gridPage("grid.jpg");
    storeBarePage(page);
    session().selectPage(0);
    panelAction("mnuEdit_detectAllPages")->trigger();
    waitForTheRun();
    EXPECT_EQ(storedRegions(0), detected(page, ReadingOrder::RightToLeft));
    EXPECT_EQ(workingRegions(), storedRegions(0));
    EXPECT_FALSE(session().workingPageUnstored());
}

TEST_F(PanelDetectionTest, CancellingStopsTheRunAndKeepsThePagesSearchedSoFar) {
    constexpr int Pages = 12;
    for (int i = 0; i < Pages; ++i)
        storeBarePage(writePanelGridPage(dir.file(QStringLiteral("p%1.jpg").arg(i)), {1600, 2240}));
    const std::vector<Page> before = work().storedPages();
    const int steps = session().undoStack().count();
    const auto filledPages = [&] {
        int filled = 0;
        for (int i = 0; i < Pages; ++i) filled += !storedRegions(i).empty();
        return filled;
    };

    // Cancelled before any picture was reported: nothing changes, and what
    // the worker still finds is not this run's.
    panelAction("mnuEdit_detectAllPages")->trigger();
    // findChild returns the dialog's push button, its cancel button; cancelling before any picture
    // is reported leaves no undo step.
    QTest::mouseClick(allPages().progress()->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(allPages().running());
    EXPECT_EQ(session().undoStack().count(), steps);
    waitForTheRun();
    EXPECT_EQ(work().storedPages(), before);

    // Cancelled once two pictures were reported.
    panelAction("mnuEdit_detectAllPages")->trigger();
    QProgressDialog* progress = allPages().progress();
    int searched = -1;
    // Queued, so the cancel comes after the bar's update returns; by then more pages may have been
    // reported, which is why the count is read from the dialog and only bounded below by 2.
    QObject::connect(
        progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, progress,
        [&](int value) {
            // Acts once, when the value reaches 2, and only while the run is still going.
            if (value != 2 || searched >= 0 || !allPages().running()) return;
            searched = allPages().progress()->value();
            allPages().progress()->findChild<QPushButton*>()->click();
        },
        Qt::QueuedConnection);
    waitForTheRun();
    ASSERT_GE(searched, 2);
    EXPECT_LT(searched, Pages);
    // Exactly the pages reported before the cancel were filled, so the filled count equals the
    // value read.
    EXPECT_EQ(filledPages(), searched);
    EXPECT_EQ(session().undoStack().count(), steps + 1);
    // The partial run is still one undo step, and undoing it restores all twelve pages.
    session().undoStack().undo();
    EXPECT_EQ(work().storedPages(), before);
}

}  // namespace
