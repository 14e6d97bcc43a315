/*
 * Tests the preview controller against a fake canvas and a fake shell that write into one shared
 * log, so the order of the disable and restore steps can be checked as a list. The fixture builds
 * one stored page with a 30000 stop timing and one rectangular region. It also shows four real
 * tool windows and hides the last. The controller gets services that prepare a working folder
 * under a temporary root, record the stage it reports, and write phases sized to that stage. Tests
 * press once or twice and check the log, the windows' enabled state, the prompter's messages and
 * whether the property file was created.
 */
#include "ui/preview/preview_controller.h"

#include "ui/preview/preview_stage.h"

#include "core/project/working_folder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The colours the canvas starts with and must get back after a run; expectEverythingEnabled
// compares against them.
const CanvasColours canvasColours{QColor(255, 0, 0), QColor(0, 255, 0), QColor(224, 224, 224)};

// Both fakes write into one log, so the order of the steps shows.
class FakeCanvas : public PreviewCanvas {
public:
    // The work area is 640 x 400, which becomes the stage size and the area the camera centres in.
    explicit FakeCanvas(QStringList& log) : log_(log) { area.resize(640, 400); }

    QWidget area;
    CanvasColours current = canvasColours;
    bool workAreaEnabled = true;

    void showAtNaturalSize() override { log_ << "canvas at zoom 1"; }
    CanvasColours colours() const override { return current; }
    void setColours(const CanvasColours& colours) override {
        current = colours;
        // Only default-constructed colours log as black; any other value, canvasColours included,
        // logs as restored.
        log_ << (colours == CanvasColours{} ? "colours black" : "colours restored");
    }
    void clearPicture() override { log_ << "picture cleared"; }
    void setWorkAreaEnabled(bool enabled) override {
        workAreaEnabled = enabled;
        log_ << (enabled ? "work area enabled" : "work area disabled");
    }
    QWidget* workArea() override { return &area; }
    // Each call returns a new 800 x 600 white page.
    QImage pageImage() const override {
        QImage page(800, 600, QImage::Format_RGB32);
        page.fill(Qt::white);
        return page;
    }
    void restorePicture() override { log_ << "picture restored"; }

private:
    QStringList& log_;
};

class FakeShell : public PreviewShell {
public:
    explicit FakeShell(QStringList& log) : log_(log) {}

    // Starts at the controller's idle caption, so a run that never started leaves the same caption
    // that a restore sets.
    QString caption = PreviewController::previewCaption;
    QList<QWidget*> windows;
    bool menusEnabled = true;
    bool panelsEnabled = true;

    void setPreviewCaption(const QString& text) override {
        caption = text;
        log_ << "caption " + text;
    }
    QList<QWidget*> windowMenuWindows() const override { return windows; }
    void setMenusEnabled(bool enabled) override {
        menusEnabled = enabled;
        log_ << (enabled ? "menus enabled" : "menus disabled");
    }
    void setPanelsEnabled(bool enabled) override {
        panelsEnabled = enabled;
        log_ << (enabled ? "panels enabled" : "panels disabled");
    }
    void redrawCanvas() override { log_ << "redraw"; }

private:
    QStringList& log_;
};

// Region A spans x 100 to 300 and y 100 to 200, centre (200, 150); region B is the same rectangle
// moved 100 to the right.
const std::vector<Point> regionA{{100, 100}, {300, 100}, {300, 200}, {100, 200}, {100, 100}};
const std::vector<Point> regionB{{200, 100}, {400, 100}, {400, 200}, {200, 200}, {200, 100}};

class PreviewControllerTest : public ::testing::Test {
protected:
    PreviewControllerTest() {
        // One stop timing of 30000 and one region make a single phase long enough that only a
        // press can end it within a test.
        work.pages = {pageOf({Direction::timing(KindStopTime, 30000), Direction::region(regionA)})};
        // With pageCount 1 and currentPage 1, the shown page is a stored one; the unstored-page
        // cases change both.
        work.pageCount = 1;
        work.currentPage = 1;
        for (const char* name : {"FormMain", "FormBtnUse", "FormDraggableList", "FormMoveList"}) {
            auto* window = new QWidget;
            window->setObjectName(name);
            window->show();
            windows.emplace_back(window);
            shell.windows << window;
        }
        // Hidden after being shown, so a test can check that the controller leaves a hidden
        // window's enabled state alone.
        windows[3]->hide();  // a tool window the user closed
        canvas.area.show();
    }

    static Page pageOf(std::vector<Direction> directions) {
        Page page;
        page.imagePath = "p1.jpg";
        page.directionCount = static_cast<std::int32_t>(directions.size());
        page.directions = std::move(directions);
        return page;
    }

    PreviewServices services() {
        PreviewServices s;
        // The folder is prepared again on each call, so a folder that a test breaks before the
        // press fails on the first press.
        s.workingFolder = [this] { return prepareWorkingFolder(tempRoot.path()); };
        // The stage the controller reports, as the session keeps it.
        s.running = [this](bool running, StageSize stage) { playStage = running ? std::optional(stage) : std::nullopt; };
        // The writer asks for the stage when it writes, and falls back to a default StageSize if
        // no run has been reported.
        s.writePhases = previewPhaseWriter(effects, [this] { return playStage.value_or(StageSize{}); });
        s.workingPageUnstored = [this] { return workingPageUnstored; };
        return s;
    }

    QString propertyPath() const {
        // Built from the temp root, the _Ovrint- prefix and the process's user id. Tests use this
        // path to block the write and to check that no file was made.
        return QDir(tempRoot.path()).filePath(QStringLiteral("_Ovrint-%1/~C5812se.tmp").arg(::getuid()));
    }

    void expectEverythingEnabled() {
        EXPECT_EQ(shell.caption, "プレビュー");
        EXPECT_TRUE(shell.menusEnabled);
        EXPECT_TRUE(shell.panelsEnabled);
        EXPECT_TRUE(canvas.workAreaEnabled);
        // Only the first three windows are checked, since the fourth stays hidden and is never
        // disabled.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(windows[i]->isEnabled()) << i;
        EXPECT_EQ(canvas.current, canvasColours);
        EXPECT_FALSE(playStage.has_value());
    }

    // The restore runs in this order.
    const QStringList restoreSteps{"work area enabled", "caption プレビュー", "redraw",
                                   "colours restored",  "picture restored",   "panels enabled",
                                   "menus enabled"};

    TempDir tempRoot;
    Work work;
    std::optional<StageSize> playStage;
    bool workingPageUnstored = false;
    QStringList log;
    FakeCanvas canvas{log};
    FakeShell shell{log};
    ScriptedPrompter prompter;
    // Owns the tool windows so they are deleted with the fixture; shell.windows only lists the
    // pointers.
    std::vector<std::unique_ptr<QWidget>> windows;
    EffectList effects;
};

TEST_F(PreviewControllerTest, DisablesEverythingWhilePlayingAndStopsAtTheSecondPress) {
    PreviewController preview(work, canvas, shell, prompter, services());
    QSignalSpy finished(&preview, &PreviewController::finished);
    preview.press();

    EXPECT_TRUE(preview.isRunning());
    // Disabling runs zoom, colours, menus, panels, picture, caption and work area in this order,
    // and the caption becomes the stop label.
    EXPECT_EQ(log, (QStringList{"canvas at zoom 1", "colours black", "menus disabled", "panels disabled",
                                "picture cleared", "caption 中　止", "work area disabled"}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(windows[i]->isEnabled()) << i;
    EXPECT_TRUE(windows[3]->isEnabled()) << "a hidden window is left alone";
    ASSERT_TRUE(playStage.has_value());
    EXPECT_EQ(playStage->width, 640);
    EXPECT_EQ(playStage->height, 400);
    // The controller adds a stage widget, named PreviewStage, as a child of the work area,
    // covering its whole rect.
    auto* stage = canvas.area.findChild<PreviewStage*>("PreviewStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    EXPECT_EQ(stage->geometry(), canvas.area.rect());
    // The first phase is drawn during press, before any event loop turn.
    EXPECT_EQ(preview.drawnCount(), 1);
    // The camera centres the region (centre 200, 150) in the 640 x 400 work area.
    EXPECT_EQ(stage->frame().pictureTopLeft(), QPoint(320 - 200, 200 - 150));

    // The phase lasts half a minute; the second press ends it at once.
    EXPECT_FALSE(finished.wait(50));
    // Cleared so the log holds only what the second press does.
    log.clear();
    preview.press();
    // finished is emitted during the press itself, since no wait comes before the check.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(preview.isRunning());
    EXPECT_EQ(log, restoreSteps);
    expectEverythingEnabled();
    EXPECT_FALSE(stage->isVisible());
}

TEST_F(PreviewControllerTest, RestoresEverythingAfterTheLastPhase) {
    // 50 ms for region A, one 50 ms step, 50 ms for region B.
    work.pages = {pageOf({Direction::timing(KindStopTime, 20), Direction::timing(KindMoveTime, 0),
                          Direction::region(regionA), Direction::region(regionB)})};
    PreviewController preview(work, canvas, shell, prompter, services());
    QSignalSpy finished(&preview, &PreviewController::finished);
    preview.press();
    EXPECT_EQ(shell.caption, "中　止");
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_FALSE(preview.isRunning());
    expectEverythingEnabled();
    // Three phases: region A, one step between A and B, and region B. A slow draw can turn any of
    // them into a skip, so only the total is fixed.
    EXPECT_EQ(preview.drawnCount() + preview.skippedCount(), 3);
    EXPECT_TRUE(prompter.messages.empty());

    // A second preview plays again from a fresh file.
    log.clear();
    // A press after a finished run starts a new one, so finishing resets the controller for
    // another run.
    preview.press();
    EXPECT_TRUE(preview.isRunning());
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(log.endsWith("menus enabled"));
}

TEST_F(PreviewControllerTest, AWriteFailureIsShownAndEverythingIsEnabledAgain) {
    // The folder is prepared first so a directory can be made where the property file goes, which
    // makes writing that file fail.
    ASSERT_TRUE(prepareWorkingFolder(tempRoot.path()).ok());
    ASSERT_TRUE(QDir().mkpath(propertyPath() + "/in the way"));
    PreviewController preview(work, canvas, shell, prompter, services());
    preview.press();
    EXPECT_FALSE(preview.isRunning());
    expectEverythingEnabled();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("プレビューできません。"));
    EXPECT_TRUE(prompter.messages[0].text.contains("~C5812se.tmp"));
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    // After the failure, the full restore sequence still runs in order; the disable steps logged
    // before it are not checked.
    EXPECT_TRUE(log.mid(log.indexOf("work area enabled")) == restoreSteps);
}

TEST_F(PreviewControllerTest, AWorkingFolderThatIsALinkIsRefusedAndEverythingIsEnabledAgain) {
    // Someone else's folder under our working folder's name: nothing is written through it.
    TempDir elsewhere;
    // A symbolic link stands where the working folder would be created and points at a second temp
    // dir.
    ASSERT_TRUE(QFile::link(elsewhere.path(),
                            QDir(tempRoot.path()).filePath(QStringLiteral("_Ovrint-%1").arg(::getuid()))));
    PreviewController preview(work, canvas, shell, prompter, services());
    preview.press();
    EXPECT_FALSE(preview.isRunning());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("プレビューできません。\r\r作業フォルダを使えません"));
    // Nothing was written through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    expectEverythingEnabled();
}

TEST_F(PreviewControllerTest, WithoutStoredPagesNothingHappens) {
    work.pageCount = 0;
    PreviewController preview(work, canvas, shell, prompter, services());
    // With no stored pages, press returns before it touches the canvas, the shell or the working
    // folder.
    preview.press();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(propertyPath()));
}

TEST_F(PreviewControllerTest, APageNotStoredAsShownIsToldAndTheCanvasIsLeftAsItWas) {
    const struct {
        const char* what;
        int currentPage;
        int pageCount;
        bool edited;
    } cases[] = {
        {"a new page after the stored ones", 2, 1, false},
        {"a stored page with edits not stored", 1, 1, true},
        {"a page drawn before any was stored", 1, 0, true},
    };
    // All three cases share one fixture, so each turn resets the fields the check reads and builds
    // a fresh controller.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        work.currentPage = c.currentPage;
        work.pageCount = c.pageCount;
        workingPageUnstored = c.edited;
        prompter.messages.clear();
        log.clear();
        PreviewController preview(work, canvas, shell, prompter, services());
        preview.press();
        EXPECT_FALSE(preview.isRunning());
        // The refusal comes before showAtNaturalSize, so no canvas or shell call is logged.
        EXPECT_TRUE(log.isEmpty()) << "zoom, colours and picture untouched: " << log.join(", ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(propertyPath()));
        // Exactly one message, the controller's own text for an unstored page.
        ASSERT_EQ(prompter.messageTexts(), QStringList{PreviewController::unstoredPageMessage});
        EXPECT_TRUE(prompter.messages[0].text.contains("「更新」"));
        expectEverythingEnabled();
    }
}

}  // namespace
