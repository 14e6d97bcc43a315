#include "ui/preview/preview_controller.h"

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

const CanvasColours canvasColours{QColor(255, 0, 0), QColor(0, 255, 0), QColor(224, 224, 224)};

// Both fakes write into one log, so the order of the steps shows.
class FakeCanvas : public PreviewCanvas {
public:
    explicit FakeCanvas(QStringList& log) : log_(log) { area.resize(640, 400); }

    QWidget area;
    CanvasColours current = canvasColours;
    bool workAreaEnabled = true;

    void showAtNaturalSize() override { log_ << "canvas at zoom 1"; }
    CanvasColours colours() const override { return current; }
    void setColours(const CanvasColours& colours) override {
        current = colours;
        log_ << (colours == CanvasColours{} ? "colours black" : "colours restored");
    }
    void clearPicture() override { log_ << "picture cleared"; }
    void setWorkAreaEnabled(bool enabled) override {
        workAreaEnabled = enabled;
        log_ << (enabled ? "work area enabled" : "work area disabled");
    }
    QWidget* workArea() override { return &area; }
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

QByteArray propertyFile(std::initializer_list<int> times) {
    QByteArray text;
    int n = 0;
    for (int time : times) {
        const QByteArray prefix = "lp.phases." + QByteArray::number(n++) + ".";
        text += prefix + "image=0\r\n" + prefix + "poly.cord=100,100,300,100,300,200,100,200,100,100\r\n" +
                prefix + "time=" + QByteArray::number(time) + "\r\n" + prefix + "cord=-120,-50\r\n";
    }
    return text + "lp.phases.count=" + QByteArray::number(n) + "\r\n";
}

class PreviewControllerTest : public ::testing::Test {
protected:
    PreviewControllerTest() {
        Page page;
        page.imagePath = "p1.jpg";
        page.directions = {Direction::region({{100, 100}, {300, 100}, {300, 200}, {100, 200}, {100, 100}})};
        page.directionCount = 1;
        work.pages = {page};
        work.pageCount = 1;
        work.currentPage = 1;
        for (const char* name : {"FormMain", "FormBtnUse", "FormDraggableList", "FormMoveList"}) {
            auto* window = new QWidget;
            window->setObjectName(name);
            window->show();
            windows.emplace_back(window);
            shell.windows << window;
        }
        windows[3]->hide();  // a tool window the user closed
        canvas.area.show();
    }

    PreviewServices services(QByteArray contents) {
        PreviewServices s;
        s.workingFolder = [this] { return prepareWorkingFolder(tempRoot.path()); };
        s.writePhases = [this, contents](const std::vector<Page>& pages, const QString& path) -> Status {
            ++writes;
            stageWhileWriting = QSize(work.stageWidth, work.stageHeight);
            EXPECT_EQ(pages.size(), 1u);
            if (failWrite) return Failure{"ファイルを作成できません: " + path};
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
            return succeeded();
        };
        return s;
    }

    void expectEverythingEnabled() {
        EXPECT_EQ(shell.caption, "プレビュー");
        EXPECT_TRUE(shell.menusEnabled);
        EXPECT_TRUE(shell.panelsEnabled);
        EXPECT_TRUE(canvas.workAreaEnabled);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(windows[i]->isEnabled()) << i;
        EXPECT_EQ(canvas.current, canvasColours);
        EXPECT_EQ(work.stageWidth, 800);
        EXPECT_EQ(work.stageHeight, 550);
    }

    // The restore runs in this order.
    const QStringList restoreSteps{"work area enabled", "caption プレビュー", "redraw",
                                   "colours restored",  "picture restored",   "panels enabled",
                                   "menus enabled"};

    TempDir tempRoot;
    Work work;
    QStringList log;
    FakeCanvas canvas{log};
    FakeShell shell{log};
    ScriptedPrompter prompter;
    std::vector<std::unique_ptr<QWidget>> windows;
    int writes = 0;
    bool failWrite = false;
    QSize stageWhileWriting;
};

TEST_F(PreviewControllerTest, DisablesEverythingWhilePlayingAndStopsAtTheSecondPress) {
    PreviewController preview(work, canvas, shell, prompter, services(propertyFile({60000, 1000})));
    QSignalSpy finished(&preview, &PreviewController::finished);
    preview.press();

    EXPECT_TRUE(preview.isRunning());
    EXPECT_EQ(log, (QStringList{"canvas at zoom 1", "colours black", "menus disabled", "panels disabled",
                                "picture cleared", "caption 中　止", "work area disabled"}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(windows[i]->isEnabled()) << i;
    EXPECT_TRUE(windows[3]->isEnabled()) << "a hidden window is left alone";
    EXPECT_EQ(stageWhileWriting, QSize(640, 400)) << "the camera centres regions in the work area";
    EXPECT_EQ(work.stageWidth, 640);
    auto* stage = canvas.area.findChild<QWidget*>("PreviewStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    EXPECT_EQ(stage->geometry(), canvas.area.rect());
    EXPECT_EQ(preview.drawnCount(), 1);

    // The first phase lasts a minute; the second press ends it at once.
    EXPECT_FALSE(finished.wait(50));
    log.clear();
    preview.press();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(preview.isRunning());
    EXPECT_EQ(log, restoreSteps);
    expectEverythingEnabled();
    EXPECT_FALSE(stage->isVisible());
    EXPECT_EQ(writes, 1) << "the stop press builds nothing";
}

TEST_F(PreviewControllerTest, RestoresEverythingAfterTheLastPhase) {
    PreviewController preview(work, canvas, shell, prompter, services(propertyFile({20, 0, 30})));
    QSignalSpy finished(&preview, &PreviewController::finished);
    preview.press();
    EXPECT_EQ(shell.caption, "中　止");
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_FALSE(preview.isRunning());
    expectEverythingEnabled();
    EXPECT_EQ(preview.drawnCount() + preview.skippedCount(), 3);
    EXPECT_TRUE(prompter.messages.empty());

    // A second preview plays again from a fresh file.
    log.clear();
    preview.press();
    EXPECT_TRUE(preview.isRunning());
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(log.endsWith("menus enabled"));
}

TEST_F(PreviewControllerTest, AWriteFailureIsShownAndEverythingIsEnabledAgain) {
    failWrite = true;
    PreviewController preview(work, canvas, shell, prompter, services({}));
    preview.press();
    EXPECT_FALSE(preview.isRunning());
    expectEverythingEnabled();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("プレビューできません。"));
    EXPECT_TRUE(prompter.messages[0].text.contains("ファイルを作成できません: "));
    EXPECT_TRUE(prompter.messages[0].text.contains("~C5812se.tmp"));
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(log.mid(log.indexOf("work area enabled")) == restoreSteps);
}

TEST_F(PreviewControllerTest, AWorkingFolderThatIsALinkIsRefusedAndEverythingIsEnabledAgain) {
    // Someone else's folder under our working folder's name: nothing is written through it.
    TempDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(),
                            QDir(tempRoot.path()).filePath(QStringLiteral("_Ovrint-%1").arg(::getuid()))));
    PreviewController preview(work, canvas, shell, prompter, services(propertyFile({1000})));
    preview.press();
    EXPECT_FALSE(preview.isRunning());
    EXPECT_EQ(writes, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("プレビューできません。\r\r作業フォルダを使えません"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    expectEverythingEnabled();
}

TEST_F(PreviewControllerTest, WithoutStoredPagesNothingHappens) {
    work.pageCount = 0;
    PreviewController preview(work, canvas, shell, prompter, services(propertyFile({1000})));
    preview.press();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(writes, 0);
}

TEST_F(PreviewControllerTest, AnUnstoredCurrentPageOnlyRedrawsTheCanvas) {
    work.currentPage = 2;
    PreviewController preview(work, canvas, shell, prompter, services(propertyFile({1000})));
    preview.press();
    EXPECT_FALSE(preview.isRunning());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(prompter.messages.empty());
    expectEverythingEnabled();
    EXPECT_EQ(log.first(), "canvas at zoom 1");
}

}  // namespace
