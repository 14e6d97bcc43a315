/*
 * Tests the preview as the program wires it: the shell fixture starts, a work canvas is attached,
 * and then a preview controller is attached whose phase writer reads the session's stage size.
 * showPage saves a 64 x 48 image, loads it, sets the directions, stores the page and selects it,
 * then waits for the canvas to show. Tests start the preview from the panel button or the data
 * menu. They compare menu states, panel frames, tool windows, the canvas and the session before,
 * during and after the run.
 */
#include "ui/preview/preview_wiring.h"

#include "ui/canvas/work_canvas.h"
#include "ui/preview/preview_controller.h"
#include "ui/preview/preview_stage.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell_fixture.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every entry of the four menus, submenus and their entries included, with
// whether it is enabled.
QMap<QString, bool> menuStates(FormBt* panel) {
    QMap<QString, bool> states;
    // Declared as std::function so the lambda can call itself by reference for each submenu entry.
    // Keys join object name and text, so entries that share a name stay apart.
    std::function<void(QAction*)> visit = [&](QAction* action) {
        states[action->objectName() + "/" + action->text()] = action->isEnabled();
        if (action->menu())
            for (QAction* entry : action->menu()->actions()) visit(entry);
    };
    // Each menu is visited through its menu action, so the menu's own enabled state is recorded
    // along with its entries.
    for (const char* name : {"mnuFile", "mnuData", "mnuView", "mnuEdit"})
        visit(panel->findChild<QMenu*>(name)->menuAction());
    return states;
}

class PreviewWiringTest : public ShellFixture {
protected:
    void SetUp() override {
        start();
        canvas = attachWorkCanvas(*shell);
        // The canvas is attached before the preview, which is given it. The writer asks the
        // session when it writes, so it sees the stage the preview reported.
        preview = attachPreview(*shell, *canvas, previewPhaseWriter(effects, [this] { return session().stageSize(); }));
    }

    // Page 1 with `directions`, selected in the page guide.
    void showPage(std::vector<Direction> directions) {
        QDir().mkpath(dir.file("img"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0, 120, 200));
        ASSERT_TRUE(image.save(dir.file("img/p1.jpg"), "JPG"));
        // Loading, editing the entries and storing, in this order, make page 1 a stored page with
        // the given directions.
        session().loadPageImage(dir.file("img/p1.jpg"), true);
        editEntries([&](WorkingPage& page) {
            page.directionCount = static_cast<std::int32_t>(directions.size());
            page.directions = directions;
        });
        session().storePage();
        panel()->selectPage(0);
        // A widget placed in a window already shown appears at the next turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return canvas->isVisible(); }));
    }

    QList<QWidget*> toolWindows() const {
        return {shell->workWindow(), shell->palette(), shell->directionList(), shell->effectList()};
    }

    // The rectangle 10 to 40 by 10 to 30, centre (25, 20), lies inside the 64 x 48 image.
    const std::vector<Point> region{{10, 10}, {40, 10}, {40, 30}, {10, 30}, {10, 10}};
    EffectList effects;
    WorkCanvas* canvas = nullptr;
    PreviewController* preview = nullptr;
};

TEST_F(PreviewWiringTest, ThePanelsButtonLocksTheProgramUntilItIsPressedAgain) {
    showPage({Direction::timing(KindStopTime, 30000), Direction::region(region)});
    const QMap<QString, bool> before = menuStates(panel());
    // Guards the later equality check: if no entry started disabled, a restore that enabled
    // everything would pass it.
    ASSERT_TRUE(before.values().contains(false)) << "some entries start disabled";
    for (QWidget* window : toolWindows())
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();

    panelButton("ComPrv")->click();
    ASSERT_TRUE(preview->isRunning());
    EXPECT_EQ(panelButton("ComPrv")->text(), "中　止");
    EXPECT_TRUE(session().previewRunning());
    for (bool enabled : menuStates(panel())) EXPECT_FALSE(enabled);
    EXPECT_FALSE(panel()->findChild<QWidget*>("Frame1(0)")->isEnabled());
    EXPECT_FALSE(panel()->findChild<QWidget*>("Frame1(1)")->isEnabled());
    for (QWidget* window : toolWindows())
        EXPECT_FALSE(window->isEnabled()) << window->objectName().toStdString();
    // Only the panel and its preview button stay enabled, so the second click can stop the run.
    EXPECT_TRUE(panel()->isEnabled());
    EXPECT_TRUE(panelButton("ComPrv")->isEnabled());
    EXPECT_FALSE(canvas->viewport().isEnabled());
    EXPECT_FALSE(canvas->horizontalBar().isEnabled());
    // During the run the session's stage follows the viewport, while the work keeps its own
    // stageWidth of 800.
    EXPECT_EQ(session().stageSize().width, canvas->viewport().width());
    EXPECT_EQ(work().stageWidth, 800) << "the work's own stage is never changed";
    auto* stage = canvas->viewport().findChild<PreviewStage*>("PreviewStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    // The region's centre (25, 20) sits in the middle of the work area; the
    // page shows inside the region only, everything else is black.
    const QPoint picture = stage->frame().pictureTopLeft();
    const QSize area = canvas->viewport().size();
    // Allows 2 pixels of rounding between the region centre on screen and the viewport's centre.
    EXPECT_LE((picture + QPoint(25, 20) - QPoint(area.width() / 2, area.height() / 2)).manhattanLength(), 2);
    const QImage shown = stage->grab().toImage();
    const QImage page = canvas->surface().pagePicture();
    // (20, 20) lies inside the region and shows the page; (5, 5), (50, 40) and the stage corner
    // lie outside it and show black.
    EXPECT_EQ(shown.pixel(picture + QPoint(20, 20)), page.pixel(20, 20));
    EXPECT_EQ(shown.pixel(picture + QPoint(5, 5)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(picture + QPoint(50, 40)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2, 2), qRgb(0, 0, 0));

    // The frame stays open while the preview runs.
    shell->frame()->close();
    // The close is refused and the prompter shows the preview-running message.
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_EQ(prompter.messageTexts(), QStringList{"プレビュー中です。"});

    panelButton("ComPrv")->click();
    EXPECT_FALSE(preview->isRunning());
    EXPECT_EQ(panelButton("ComPrv")->text(), "プレビュー");
    // Each entry gets back its earlier state, including those that started disabled.
    EXPECT_EQ(menuStates(panel()), before);
    EXPECT_TRUE(panel()->findChild<QWidget*>("Frame1(0)")->isEnabled());
    EXPECT_TRUE(panel()->findChild<QWidget*>("Frame1(1)")->isEnabled());
    for (QWidget* window : toolWindows())
        EXPECT_TRUE(window->isEnabled()) << window->objectName().toStdString();
    EXPECT_TRUE(canvas->viewport().isEnabled());
    // The viewport's background returns to light grey.
    EXPECT_EQ(canvas->viewport().palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_FALSE(stage->isVisible());
    EXPECT_FALSE(session().previewRunning());
    // After the run the stage size returns to 800 x 550.
    EXPECT_EQ(session().stageSize().width, 800);
    EXPECT_EQ(session().stageSize().height, 550);
}

TEST_F(PreviewWiringTest, TheMenuEntryStartsAPreviewThatEndsByItself) {
    // 50 ms for the region, one 50 ms step, 50 ms for the region moved.
    std::vector<Point> moved = region;
    // The moved region is the same rectangle shifted 10 to the right.
    for (Point& p : moved) p.x += 10;
    showPage({Direction::timing(KindStopTime, 20), Direction::timing(KindMoveTime, 0),
              Direction::region(region), Direction::region(moved)});
    QSignalSpy finished(preview, &PreviewController::finished);
    panelAction("mnuData_preview")->trigger();
    EXPECT_TRUE(preview->isRunning());
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(panelButton("ComPrv")->text(), "プレビュー");
    EXPECT_TRUE(panelAction("mnuData_preview")->isEnabled());
    for (QWidget* window : toolWindows()) EXPECT_TRUE(window->isEnabled());
    // Three phases in all: the region, one step, and the moved region.
    EXPECT_EQ(preview->drawnCount() + preview->skippedCount(), 3);
}

TEST_F(PreviewWiringTest, AnEditNotStoredIsToldAndTheZoomStays) {
    showPage({Direction::timing(KindStopTime, 30000), Direction::region(region)});
    // This zoom entry sets ZHi to 2, which must survive the refused press.
    panelAction("mnuRitu(20)")->trigger();
    ASSERT_EQ(canvas->ZHi, 2.0f);
    // Changing a direction after storing makes the working page differ from the stored one.
    editEntries([](WorkingPage& page) { page.directions[0].value = 500; });
    ASSERT_TRUE(session().workingPageUnstored());

    panelButton("ComPrv")->click();
    EXPECT_FALSE(preview->isRunning());
    EXPECT_EQ(prompter.messageTexts(), QStringList{PreviewController::unstoredPageMessage});
    EXPECT_EQ(canvas->ZHi, 2.0f);
    // At zoom 2 the 64-pixel-wide image is drawn 128 wide.
    EXPECT_EQ(canvas->surface().width(), 2 * 64) << "the page still shows at its zoom";

    // Once stored, the same page plays.
    session().storePage();
    panelButton("ComPrv")->click();
    EXPECT_TRUE(preview->isRunning());
    // The second click stops the run, so the test ends with no preview running.
    panelButton("ComPrv")->click();
}

}  // namespace
