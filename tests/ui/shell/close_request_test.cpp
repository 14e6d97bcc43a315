#include "ui/shell/shell_fixture.h"

#include "core/project/project_files.h"
#include "ui/shell/mdi_form1.h"

#include <QTest>

namespace {

using CloseRequest = ShellFixture;

TEST_F(CloseRequest, WhilePreviewRunsTheCloseIsRefused) {
    start();
    storePages(1);
    panelButton("ComPrv")->setText("中　止");
    EXPECT_FALSE(shell->frame()->close());
    ASSERT_EQ(prompter.messageTexts(), QStringList({"プレビュー中です。"}));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(QFile::exists(layoutFile()));
}

TEST_F(CloseRequest, NoPagesCancelKeepsRunning) {
    start();
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(shell->frame()->close());
    ASSERT_EQ(prompter.messageTexts(), QStringList({"終了します。"}));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::OkCancel);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(shell->unloading());
    EXPECT_EQ(shell->openWindows().list().size(), 6);
}

TEST_F(CloseRequest, NoPagesOkUnloadsEveryWindowThenTheFrame) {
    start();
    panel()->move(40, 50);
    prompter.answers = {Prompter::Answer::Ok};
    shell->frame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->frame()->isVisible(); }, 5000));
    EXPECT_EQ(shell->openWindows().list(), QList<QWidget*>{shell->frame()});
    for (QWidget* w : std::initializer_list<QWidget*>{panel(), shell->palette(), shell->workWindow()}) EXPECT_TRUE(w->isHidden());
    // The control panel unloads without writing the layout; its position was
    // taken before any window went.
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormBt\",600,750\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
}

TEST_F(CloseRequest, PagesCancelKeepsRunningAndWritesNothing) {
    start();
    storePages(2);
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(shell->frame()->close());
    ASSERT_EQ(prompter.messageTexts(), QStringList({"終了します、保存しますか？"}));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(prompter.fileDialogs, 0);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(QFile::exists(layoutFile()));
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
}

TEST_F(CloseRequest, ExitCommandWritesTheLayoutAndAsks) {
    start();
    shell->palette()->move(90, 120);
    prompter.answers = {Prompter::Answer::Cancel};
    panelAction("mnuFile_exit")->trigger();
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormBtnUse\",1350,1800\r\n"));
    EXPECT_EQ(prompter.messageTexts(), QStringList({"終了します。"}));
    EXPECT_TRUE(shell->frame()->isVisible());
}

TEST_F(CloseRequest, PanelCloseByTheUserAsksTheFrameToClose) {
    start();
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(panel()->close());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(QFile::exists(layoutFile()));
    EXPECT_EQ(prompter.messageTexts(), QStringList({"終了します。"}));
}

}  // namespace

namespace {

using SavingOnClose = ShellFixture;

bool closesWithin(Shell& shell) {
    return QTest::qWaitFor([&] { return !shell.frame()->isVisible(); }, 5000);
}

TEST_F(SavingOnClose, NoWritesTheExitBackupAndTheLayoutThenCloses) {
    start();
    storePagesWithImages(2);
    prompter.answers = {Prompter::Answer::No};
    shell->frame()->close();
    ASSERT_TRUE(closesWithin(*shell));
    EXPECT_EQ(prompter.fileDialogs, 0);
    const QByteArray backup = readAll(dir.file("QXInf.dat"));
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(backup.startsWith(" 3 \r\nQXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n"));
    // The backup's data entry carries no signature, so Open refuses it.
    Work reopened;
    EXPECT_FALSE(openProject(reopened, prompter, dir.file("QXInf.dat"), {state->program, state->tempRoot}));
    EXPECT_EQ(prompter.messageTexts().back(), "このファイルは読込めません");
    EXPECT_TRUE(readAll(layoutFile()).startsWith("\"MDIForm1\","));
    EXPECT_TRUE(state->work.projectPath.isEmpty());
}

TEST_F(SavingOnClose, YesWithTheSaveDialogCancelledKeepsRunningAndWritesNothing) {
    start();
    storePagesWithImages(1);
    state->work.projectPath = dir.file("earlier.dat");
    prompter.answers = {Prompter::Answer::Yes};
    EXPECT_FALSE(shell->frame()->close());
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(shell->unloading());
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
    EXPECT_FALSE(QFile::exists(layoutFile()));
    EXPECT_EQ(state->work.projectPath, dir.file("earlier.dat"));
}

TEST_F(SavingOnClose, YesSavesThenWritesTheBackupAndCloses) {
    start();
    storePagesWithImages(2);
    state->work.projectPath = dir.file("earlier.dat");  // the dialog is shown all the same
    prompter.answers = {Prompter::Answer::Yes};
    prompter.fileNames = {dir.file("work.dat")};
    shell->frame()->close();
    ASSERT_TRUE(closesWithin(*shell));
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_EQ(state->work.projectPath, dir.file("work.dat"));
    EXPECT_FALSE(readAll(dir.file("work.dat")).isEmpty());
    EXPECT_FALSE(readAll(dir.file("QXInf.dat")).isEmpty());
}

TEST_F(SavingOnClose, YesWhoseSaveFailsKeepsTheProgramRunning) {
    start();
    storePagesWithImages(2);
    QFile::remove(dir.file("img/p2.jpg"));
    prompter.answers = {Prompter::Answer::Yes};
    prompter.fileNames = {dir.file("work.dat")};
    EXPECT_FALSE(shell->frame()->close());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.contains(dir.file("img/p2.jpg")));
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(shell->unloading());
    EXPECT_FALSE(QFile::exists(dir.file("work.dat")));
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
    EXPECT_TRUE(state->work.projectPath.isEmpty());
}

using ProjectCommands = ShellFixture;

TEST_F(ProjectCommands, SaveThenOpenFillsTheGuideAndLoadsPageOne) {
    start();
    storePagesWithImages(3);
    prompter.fileNames = {dir.file("work.dat")};
    panelAction("mnuFile_save")->trigger();
    ASSERT_EQ(state->work.projectPath, dir.file("work.dat"));
    EXPECT_EQ(prompter.prompts, QStringList({"dat|*.dat"}));
    // Overwrite-save goes to the project path without a dialog.
    panelAction("mnuFile_overwrite")->trigger();
    EXPECT_EQ(prompter.fileDialogs, 1);

    state->work = Work{};
    panel()->fillPageGuide();
    prompter.fileNames = {dir.file("work.dat")};
    calls.clear();
    panelAction("mnuFile_open")->trigger();
    EXPECT_EQ(prompter.prompts.back(), "dat|*.dat");
    EXPECT_EQ(state->work.pageCount, 3);
    EXPECT_EQ(pageGuide()->count(), 3);
    EXPECT_EQ(pageGuide()->currentRow(), 0);
    EXPECT_EQ(state->work.currentPage, 1);
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(state->work.workingPage.directionCount, 3);
    EXPECT_TRUE(QFile::exists(state->work.workingPage.imagePath));
    EXPECT_EQ(calls.first(), "showPageImage");
}

TEST_F(ProjectCommands, OpenCancelledOrUnreadableChangesNothing) {
    start();
    storePages(2);
    panelAction("mnuFile_open")->trigger();  // dialog cancelled
    prompter.fileNames = {dir.write("bad.dat", "not a package")};
    panelAction("mnuFile_open")->trigger();
    EXPECT_EQ(prompter.messageTexts(), QStringList({"このファイルは読込めません"}));
    EXPECT_EQ(state->work.pageCount, 2);
    EXPECT_EQ(state->work.pages[0].imagePath, "p1.jpg");
    EXPECT_EQ(pageGuide()->count(), 2);
}

}  // namespace
