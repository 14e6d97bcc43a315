#include "ui/preview/preview_wiring.h"

#include "ui/canvas/work_canvas.h"
#include "ui/preview/preview_controller.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell_fixture.h"

#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every entry of the four menus, submenus and their entries included, with
// whether it is enabled.
QMap<QString, bool> menuStates(FormBt* panel) {
    QMap<QString, bool> states;
    std::function<void(QAction*)> visit = [&](QAction* action) {
        states[action->objectName() + "/" + action->text()] = action->isEnabled();
        if (action->menu())
            for (QAction* entry : action->menu()->actions()) visit(entry);
    };
    for (const char* name : {"mnuFile", "mnuData", "mnuView", "mnuEdit"})
        visit(panel->findChild<QMenu*>(name)->menuAction());
    return states;
}

// The phases of one region, each `ms` long.
QByteArray propertyFile(int phases, int ms) {
    QByteArray text;
    for (int n = 0; n < phases; ++n) {
        const QByteArray prefix = "lp.phases." + QByteArray::number(n) + ".";
        text += prefix + "image=0\r\n" + prefix + "poly.cord=10,10,40,10,40,30,10,30,10,10\r\n" + prefix +
                "time=" + QByteArray::number(ms) + "\r\n" + prefix + "cord=-300,-250\r\n";
    }
    return text + "lp.phases.count=" + QByteArray::number(phases) + "\r\n";
}

class PreviewWiringTest : public ShellFixture {
protected:
    void SetUp() override {
        start();
        storePagesWithImages(1);
        canvas = attachWorkCanvas(*shell);
        preview =
            attachPreview(*shell, *canvas, [this](const std::vector<Page>&, const QString& path) -> Status {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly)) return Failure{path};
                file.write(phases);
                return succeeded();
            });
        panel()->selectPage(0);
        // A widget placed in a window already shown appears at the next turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return canvas->isVisible(); }));
    }

    QList<QWidget*> toolWindows() const {
        return {shell->workWindow(), shell->palette(), shell->directionList(), shell->effectList()};
    }

    WorkCanvas* canvas = nullptr;
    PreviewController* preview = nullptr;
    QByteArray phases = propertyFile(2, 60000);
};

TEST_F(PreviewWiringTest, ThePanelsButtonLocksTheProgramUntilItIsPressedAgain) {
    const QMap<QString, bool> before = menuStates(panel());
    ASSERT_TRUE(before.values().contains(false)) << "some entries start disabled";
    for (QWidget* window : toolWindows())
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();

    panelButton("ComPrv")->click();
    ASSERT_TRUE(preview->isRunning());
    EXPECT_EQ(panelButton("ComPrv")->text(), "中　止");
    EXPECT_TRUE(panel()->previewRunning());
    for (bool enabled : menuStates(panel())) EXPECT_FALSE(enabled);
    EXPECT_FALSE(panel()->findChild<QWidget*>("Frame1(0)")->isEnabled());
    EXPECT_FALSE(panel()->findChild<QWidget*>("Frame1(1)")->isEnabled());
    for (QWidget* window : toolWindows())
        EXPECT_FALSE(window->isEnabled()) << window->objectName().toStdString();
    EXPECT_TRUE(panel()->isEnabled());
    EXPECT_TRUE(panelButton("ComPrv")->isEnabled());
    EXPECT_FALSE(canvas->viewport().isEnabled());
    EXPECT_FALSE(canvas->horizontalBar().isEnabled());
    EXPECT_EQ(state->work.stageWidth, canvas->viewport().width());
    auto* stage = canvas->viewport().findChild<QWidget*>("PreviewStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    // The camera puts page pixel (-300, -250) at the work area's corner: the
    // page shows inside the region only, everything else is black.
    const QImage shown = stage->grab().toImage();
    const QImage page = canvas->surface().pagePicture();
    EXPECT_EQ(shown.pixel(300 + 20, 250 + 20), page.pixel(20, 20));
    EXPECT_EQ(shown.pixel(300 + 5, 250 + 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(300 + 50, 250 + 40), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 0));

    // The frame stays open while the preview runs.
    shell->frame()->close();
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_EQ(prompter.messageTexts(), QStringList{"プレビュー中です。"});

    panelButton("ComPrv")->click();
    EXPECT_FALSE(preview->isRunning());
    EXPECT_EQ(panelButton("ComPrv")->text(), "プレビュー");
    EXPECT_EQ(menuStates(panel()), before);
    EXPECT_TRUE(panel()->findChild<QWidget*>("Frame1(0)")->isEnabled());
    EXPECT_TRUE(panel()->findChild<QWidget*>("Frame1(1)")->isEnabled());
    for (QWidget* window : toolWindows())
        EXPECT_TRUE(window->isEnabled()) << window->objectName().toStdString();
    EXPECT_TRUE(canvas->viewport().isEnabled());
    EXPECT_EQ(canvas->viewport().palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_FALSE(stage->isVisible());
    EXPECT_EQ(state->work.stageWidth, 800);
    EXPECT_EQ(state->work.stageHeight, 550);
}

TEST_F(PreviewWiringTest, TheMenuEntryStartsAPreviewThatEndsByItself) {
    phases = propertyFile(3, 20);
    QSignalSpy finished(preview, &PreviewController::finished);
    panelAction("mnuData_preview")->trigger();
    EXPECT_TRUE(preview->isRunning());
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(panelButton("ComPrv")->text(), "プレビュー");
    EXPECT_TRUE(panelAction("mnuData_preview")->isEnabled());
    for (QWidget* window : toolWindows()) EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(preview->drawnCount() + preview->skippedCount(), 3);
}

}  // namespace
