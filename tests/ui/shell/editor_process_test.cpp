// The whole editor in processes of its own: one killed with SIGKILL while it
// has unsaved work, whose work the next start brings back; and two editors
// at once with packages of their own.
#include "ui/shell/shell_fixture.h"

#include "core/project/project_files.h"
#include "core/session/recovery_claim.h"
#include "support/jpeg_files.h"
#include "ui/canvas/work_canvas.h"
#include "ui/shell/editor.h"
#include "ui/shell/mdi_form1.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// Carry the fixture folder, the package to open and, when merely set, a request to draw, from
// startChild to the child editor.
constexpr const char* kFolderVariable = "TAVREL_TEST_EDITOR_FOLDER";
constexpr const char* kPackageVariable = "TAVREL_TEST_EDITOR_PACKAGE";
constexpr const char* kDrawVariable = "TAVREL_TEST_EDITOR_DRAWS";

// The program's state over a folder laid out as ShellFixture lays it out.
AppState stateIn(const QString& folder) {
    // Parent and child build the state alike, so both see one user folder and one tmp folder;
    // mkpath makes the temp root exist before any editor writes there.
    AppState state = startingState(ProgramFolder{folder, QDir(folder).filePath("user")});
    state.tempRoot = QDir(folder).filePath("tmp");
    QDir().mkpath(state.tempRoot);
    return state;
}

// Left recoveries are found before the editor folder is made, and the folders they need are passed
// in, so a new folder is made with the left sessions' folders known.
std::vector<LeftRecovery> leftIn(AppState& state) {
    std::vector<LeftRecovery> left = findLeftRecoveries(recoveryFolder(state.program));
    makeEditorFolder(state, foldersNeeded(left));
    return left;
}

// Runs as a child editor, started by the tests below: opens the package it
// is given, draws a region when asked, says where its first page's image is
// once its recovery file holds that, and waits to be killed.
TEST(EditorChild, DISABLED_EditsUntilKilled) {
    AppState state = stateIn(qEnvironmentVariable(kFolderVariable));
    std::vector<LeftRecovery> left = leftIn(state);
    ScriptedPrompter prompter;
    Editor editor(state, prompter);
    // Recovery starts before the package opens, because the writer asserted on next must already
    // exist.
    editor.startRecovery(std::move(left));
    ASSERT_NE(editor.recovery().writer(), nullptr);
    editor.recovery().writer()->setDelay(std::chrono::milliseconds(20));
    ASSERT_TRUE(editor.session().open(qEnvironmentVariable(kPackageVariable)))
        << prompter.messageTexts().join('|').toStdString();
    if (qEnvironmentVariableIsSet(kDrawVariable)) {
        QSignalSpy written(editor.recovery().writer(), &RecoveryWriter::written);
        Session& session = editor.session();
        DrawingSurface& surface = editor.canvas().surface();
        // Tool 2 with a press at (4, 4), a move and a release at (30, 20) draws the region that
        // the parent later counts as the third entry.
        session.setTool(2);
        session.canvasMouse(MouseAction::Down, ButtonLeft, 0, surface, 4, 4);
        session.canvasMouse(MouseAction::Move, ButtonLeft, 0, surface, 30, 20);
        session.canvasMouse(MouseAction::Up, ButtonLeft, 0, surface, 30, 20);
        // READY is printed only after the writer reports a write following the drawing, so the
        // parent cannot kill the child before the drawing is in the recovery file.
        ASSERT_TRUE(written.wait(20000));
    }
    // Flushed at once because stdout to a pipe is buffered and the parent reads it while the child
    // is still running.
    std::printf("READY %s\n", qPrintable(editor.session().work().pages[0].imagePath));
    std::fflush(stdout);
    // The child then idles for up to 60 s, leaving time for the parent to check and kill it.
    QTest::qWait(60000);
}

// Runs a second editor as a child process over the same temporary folder, dir, that the fixture
// gives this process.
class EditorProcess : public ShellFixture {
protected:
    // A package of two pages whose pictures have `colour`.
    QString package(const QString& name, QColor colour) {
        // Each page has two timing entries and a 40 x 30 JPEG named after the package, such as
        // "red-1.jpg", beside it; the two-editor test relies on that name.
        Work work;
        for (int i = 1; i <= 2; ++i) {
            work.pages.push_back({{Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)},
                                  2,
                                  writeJpeg(dir.file(QStringLiteral("%1-%2.jpg").arg(name).arg(i)), 40, 30, colour),
                                  {}});
        }
        work.pageCount = 2;
        QDir().mkpath(dir.file("tmp"));
        const QString path = dir.file(name + ".dat");
        EXPECT_TRUE(writeProject(work, path, ProjectPlaces{{dir.path(), dir.file("user")}, dir.file("tmp")}).ok());
        return path;
    }

    // Starts a child editor on `packagePath` and waits until it is ready;
    // gives the path of its first page's image.
    QString startChild(QProcess& child, const QString& packagePath, bool draw) {
        // Starts from the system environment and forces the offscreen platform, so the child needs
        // no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(kFolderVariable, dir.path());
        env.insert(kPackageVariable, packagePath);
        if (draw) env.insert(kDrawVariable, "1");
        child.setProcessEnvironment(env);
        // The child is this same test binary, running only the disabled EditorChild test.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=EditorChild.*"});
        QByteArray output;
        // Polls stdout for up to 60 s until a whole READY line arrives or the child has exited, so
        // a crashed child does not cost the full wait.
        const bool ready = QTest::qWaitFor(
            [&] {
                output += child.readAllStandardOutput();
                return (output.contains("READY ") && output.endsWith('\n')) || child.state() == QProcess::NotRunning;
            },
            60000);
        EXPECT_TRUE(ready) << output.toStdString();
        // "READY " is six characters, so mid(at + 6) is the rest of the line, trimmed of its
        // newline; with no READY line the result is empty, which callers assert against.
        const qsizetype at = output.indexOf("READY ");
        return at < 0 ? QString() : QString::fromLocal8Bit(output.mid(at + 6).trimmed());
    }

    // SIGKILL gives the child no clean exit, so its recovery file and folder stay behind; waiting
    // for the exit makes sure it is gone before the next start looks for left recoveries.
    static void kill(QProcess& child) {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
    }
};

TEST_F(EditorProcess, AKilledEditorsWorkComesBackAtTheNextStart) {
    const QString story = package("story", Qt::red);
    QProcess child;
    const QString childImage = startChild(child, story, true);
    ASSERT_FALSE(childImage.isEmpty());
    kill(child);

    // A fresh start over the same folder must find the killed child's recovery exactly once.
    AppState state = stateIn(dir.path());
    std::vector<LeftRecovery> left = leftIn(state);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(QFile::exists(childImage)) << "the killed editor's folder is kept for its session";
    // Yes answers the recovery offer, which startRecovery shows as its first message.
    prompter.answers = {Prompter::Answer::Yes};
    Editor editor(state, prompter);
    editor.startRecovery(std::move(left));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages[0].text.startsWith("前回終了しなかった作業があります")) << prompter.messages[0].text.toStdString();

    const Work& work = editor.session().work();
    EXPECT_EQ(work.pageCount, 2);
    EXPECT_EQ(work.projectPath, story);
    // Three entries: the package's two timing entries plus the region drawn before the kill.
    EXPECT_EQ(work.workingPage.directionCount, 3) << "the region drawn and not stored comes back";
    EXPECT_EQ(work.workingPage.imagePath, childImage);
    EXPECT_TRUE(editor.session().workingPageUnstored());
    EXPECT_FALSE(QImage(work.workingPage.imagePath).isNull());
    EXPECT_TRUE(editor.shell().frame()->isWindowModified());

    // A clean exit leaves nothing to offer.
    const QString file = editor.recovery().writer()->path();
    // cleanExit removes the recovery file; the wait allows up to 10 s for it to disappear.
    editor.recovery().cleanExit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(file); }, 10000));
}

TEST_F(EditorProcess, TwoEditorsAtOnceKeepTheirOwnImages) {
    const QString red = package("red", Qt::red);
    const QString blue = package("blue", Qt::blue);
    QProcess child;
    const QString childImage = startChild(child, red, false);
    ASSERT_FALSE(childImage.isEmpty());
    // The child's image bytes are kept so that later checks can show they were never overwritten.
    const QByteArray childBytes = readAll(childImage);

    AppState state = stateIn(dir.path());
    std::vector<LeftRecovery> left = leftIn(state);
    // The child is still running, so its session must not be found as left.
    EXPECT_TRUE(left.empty()) << "a running editor's session is not offered";
    Editor editor(state, prompter);
    editor.startRecovery(std::move(left));
    ASSERT_TRUE(editor.session().open(blue));
    EXPECT_TRUE(prompter.messages.empty());
    const QString image = editor.session().work().pages[0].imagePath;
    // Each editor keeps page images in a folder of its own.
    EXPECT_NE(QFileInfo(image).absolutePath(), QFileInfo(childImage).absolutePath());
    EXPECT_EQ(readAll(childImage), childBytes) << "the other editor's images are untouched";
    // The blue at the centre (20, 15) of the opened image matches the source JPEG, named by
    // cutting ".dat" off the package path and adding "-1.jpg".
    EXPECT_EQ(QImage(image).pixelColor(20, 15).blue(), QImage(blue.left(blue.size() - 4) + "-1.jpg").pixelColor(20, 15).blue());

    // The package the other editor has open opens after a warning.
    ASSERT_TRUE(editor.session().open(red));
    // Opening the package the child holds still succeeds, with exactly one warning message.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("このファイルは別の Tavrel で開かれています。"));
    EXPECT_EQ(readAll(childImage), childBytes);
    // Killing the child at the end stops it idling out its 60 s after the test.
    kill(child);
}

}  // namespace
