/*
 * Tests how the shell handles close requests. It refuses while a preview runs, asks a save
 * question when stored pages or a drawn page would be lost, and on No or a successful Yes writes
 * an exit backup and the window layout before the frame goes. The scripted prompter supplies
 * answers and file names, counts file dialogs, and records each message with its buttons. Two more
 * fixtures in this file cover the save paths on close and the open and save commands, using the
 * same shell and file checks.
 */
#include "ui/shell/shell_fixture.h"

#include "core/project/project_files.h"
#include "ui/shell/mdi_form1.h"

#include <QTest>

namespace {

using CloseRequest = ShellFixture;

// The question shown when stored pages were never saved; several tests compare whole message texts
// against it.
const QString kUnsaved = QStringLiteral("終了します、保存しますか？\r\r保存されていない変更があります。");

TEST_F(CloseRequest, WhilePreviewRunsTheCloseIsRefused) {
    start();
    storePages(1);
    // The running flag is set straight on the session with a stage size, so the close check runs
    // without a preview controller.
    session().setPreviewRunning(true, {640, 400});
    EXPECT_EQ(panelButton("ComPrv")->text(), "プレビュー") << "the caption is the preview's, not the state";
    EXPECT_FALSE(shell->frame()->close());
    ASSERT_EQ(prompter.messageTexts(), QStringList({"プレビュー中です。"}));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(shell->frame()->isVisible());
    // A refused close writes no layout file.
    EXPECT_FALSE(QFile::exists(layoutFile()));
}

TEST_F(CloseRequest, NothingToLoseClosesWithoutAQuestion) {
    start();
    panel()->move(40, 50);
    shell->frame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->frame()->isVisible(); }, 5000));
    EXPECT_TRUE(prompter.messages.empty());
    // Only the frame is left in the list of open windows.
    EXPECT_EQ(shell->openWindows().list(), QList<QWidget*>{shell->frame()});
    for (QWidget* w : std::initializer_list<QWidget*>{panel(), shell->palette(), shell->workWindow()}) EXPECT_TRUE(w->isHidden());
    // The control panel unloads without writing the layout; its position was
    // taken before any window went.
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormBt\",600,750\r\n"));
    // No exit backup is written here, where no pages were stored.
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
}

TEST_F(CloseRequest, TheQuestionNamesWhatWouldBeLost) {
    start();
    const struct {
        const char* situation;
        std::function<void()> make;
        QString question;
    } table[] = {
        {"stored pages never saved", [this] { storePages(2); }, kUnsaved},
        {"a drawn page not stored",
         [this] { session().loadPageImage("p1.jpg", true); },
         QStringLiteral("終了します、保存しますか？\r\r作業ページ（1 ページ）はまだ更新されていません。")},
    };
    // Every row starts from the same shell: messages are cleared first, and every undoable step is
    // undone after the checks, so the next row sees no earlier change.
    for (const auto& row : table) {
        prompter.messages.clear();
        row.make();
        // Cancel refuses the close before any save dialog opens.
        prompter.answers = {Prompter::Answer::Cancel};
        EXPECT_FALSE(shell->frame()->close()) << row.situation;
        ASSERT_EQ(prompter.messageTexts().size(), 1) << row.situation;
        EXPECT_TRUE(prompter.messageTexts()[0].startsWith(row.question)) << prompter.messageTexts()[0].toStdString();
        EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::YesNoCancel);
        while (session().undoStack().canUndo()) session().undoStack().undo();
    }
    // No row opened a file dialog.
    EXPECT_EQ(prompter.fileDialogs, 0);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(QFile::exists(layoutFile()));
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
}

TEST_F(CloseRequest, RightAfterASaveNothingIsAsked) {
    start();
    storePagesWithImages(2);
    prompter.fileNames = {dir.file("work.dat")};
    panelAction("mnuFile_save")->trigger();
    // The save leaves the session unmodified, so the close that follows asks nothing.
    ASSERT_FALSE(session().isModified());
    shell->frame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->frame()->isVisible(); }, 5000));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(readAll(dir.file("QXInf.dat")).isEmpty()) << "the exit backup is written all the same";
}

TEST_F(CloseRequest, ExitCommandWritesTheLayoutAndAsks) {
    start();
    storePages(1);
    shell->palette()->move(90, 120);
    prompter.answers = {Prompter::Answer::Cancel};
    panelAction("mnuFile_exit")->trigger();
    // The exit command writes the layout before asking, so the file is there even though Cancel
    // keeps the program running.
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormBtnUse\",1350,1800\r\n"));
    EXPECT_EQ(prompter.messageTexts(), QStringList({kUnsaved}));
    EXPECT_TRUE(shell->frame()->isVisible());
}

TEST_F(CloseRequest, PanelCloseByTheUserAsksTheFrameToClose) {
    start();
    storePages(1);
    prompter.answers = {Prompter::Answer::Cancel};
    // The panel's close is sent to the frame, which asks and gets Cancel, so the panel stays.
    // Unlike a refused frame close, the layout file already exists.
    EXPECT_FALSE(panel()->close());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(QFile::exists(layoutFile()));
    EXPECT_EQ(prompter.messageTexts(), QStringList({kUnsaved}));
}

TEST_F(CloseRequest, TheTitleShowsThePackageAndAMarkWhileThereAreChanges) {
    start();
    // [*] is Qt's placeholder for the modified mark, shown only while isWindowModified is true.
    EXPECT_EQ(shell->frame()->windowTitle(), "無題[*] - Tavrel");
    EXPECT_FALSE(shell->frame()->isWindowModified());
    storePagesWithImages(1);
    EXPECT_TRUE(shell->frame()->isWindowModified());
    prompter.fileNames = {dir.file("story.dat")};
    panelAction("mnuFile_save")->trigger();
    EXPECT_EQ(shell->frame()->windowTitle(), "story.dat[*] - Tavrel");
    EXPECT_FALSE(shell->frame()->isWindowModified());
    session().loadPageImage(dir.file("img/p1.jpg"), true);
    EXPECT_TRUE(shell->frame()->isWindowModified()) << "a page drawn and not stored";
    // Undoing the page load brings back the saved state and clears the mark.
    session().undoStack().undo();
    EXPECT_FALSE(shell->frame()->isWindowModified());
}

}  // namespace

namespace {

using SavingOnClose = ShellFixture;

// Polls for up to 5 s until the frame is hidden, and returns false if it is still visible by then.
bool closesWithin(Shell& shell) {
    return QTest::qWaitFor([&] { return !shell.frame()->isVisible(); }, 5000);
}

TEST_F(SavingOnClose, NoWritesTheExitBackupAndTheLayoutThenCloses) {
    start();
    storePagesWithImages(2);
    // No skips the save dialog but still writes the exit backup and the layout.
    prompter.answers = {Prompter::Answer::No};
    shell->frame()->close();
    ASSERT_TRUE(closesWithin(*shell));
    EXPECT_EQ(prompter.fileDialogs, 0);
    const QByteArray backup = readAll(dir.file("QXInf.dat"));
    ASSERT_FALSE(backup.isEmpty());
    // For two stored pages, the backup starts with 3 followed by three names: its own data entry
    // and one renamed image per page.
    EXPECT_TRUE(backup.startsWith(" 3 \r\nQXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n"));
    // The backup's data entry carries no signature; it opens all the same.
    Work reopened;
    EXPECT_TRUE(openProject(reopened, prompter, dir.file("QXInf.dat"), projectPlaces(*state)));
    EXPECT_EQ(reopened.pageCount, 2);
    EXPECT_TRUE(readAll(layoutFile()).startsWith("\"MDIForm1\","));
    // Writing the backup does not make it the project path.
    EXPECT_TRUE(work().projectPath.isEmpty());
}

TEST_F(SavingOnClose, YesWithTheSaveDialogCancelledKeepsRunningAndWritesNothing) {
    start();
    storePagesWithImages(1);
    prompter.answers = {Prompter::Answer::Yes};
    // No file name is queued, so the save dialog gives nothing. The frame stays open and neither
    // the backup nor the layout is written.
    EXPECT_FALSE(shell->frame()->close());
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_TRUE(shell->frame()->isVisible());
    EXPECT_FALSE(shell->unloading());
    EXPECT_FALSE(QFile::exists(dir.file("QXInf.dat")));
    EXPECT_FALSE(QFile::exists(layoutFile()));
    EXPECT_TRUE(work().projectPath.isEmpty());
}

TEST_F(SavingOnClose, YesSavesThenWritesTheBackupAndCloses) {
    start();
    storePagesWithImages(2);
    prompter.answers = {Prompter::Answer::Yes};
    prompter.fileNames = {dir.file("work.dat")};
    shell->frame()->close();
    ASSERT_TRUE(closesWithin(*shell));
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_EQ(work().projectPath, dir.file("work.dat"));
    EXPECT_FALSE(readAll(dir.file("work.dat")).isEmpty());
    EXPECT_FALSE(readAll(dir.file("QXInf.dat")).isEmpty());
}

TEST_F(SavingOnClose, YesWhoseSaveFailsKeepsTheProgramRunning) {
    start();
    storePagesWithImages(2);
    // With a stored image removed the save fails; the second message, after the save question,
    // names the missing file.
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
    EXPECT_TRUE(work().projectPath.isEmpty());
}

using ProjectCommands = ShellFixture;

TEST_F(ProjectCommands, SaveThenOpenFillsTheGuideAndLoadsPageOne) {
    start();
    storePagesWithImages(3);
    prompter.fileNames = {dir.file("work.dat")};
    panelAction("mnuFile_save")->trigger();
    ASSERT_EQ(work().projectPath, dir.file("work.dat"));
    // Overwrite-save goes to the project path without a dialog.
    panelAction("mnuFile_overwrite")->trigger();
    // Overwrite uses the project path, so the count of file dialogs stays at one.
    EXPECT_EQ(prompter.fileDialogs, 1);

    panelButton("ComSinki")->click();
    prompter.fileNames = {dir.file("work.dat")};
    panelAction("mnuFile_open")->trigger();
    // The open dialog was given the dat filter.
    EXPECT_EQ(prompter.prompts.back(), "dat|*.dat");
    EXPECT_EQ(work().pageCount, 3);
    EXPECT_EQ(pageGuide()->count(), 3);
    EXPECT_EQ(pageGuide()->currentRow(), 0);
    // Opening selects page 1 in the guide and loads it as the working page, leaving the session
    // unmodified.
    EXPECT_EQ(work().currentPage, 1);
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(work().workingPage.directionCount, 3);
    EXPECT_TRUE(QFile::exists(work().workingPage.imagePath));
    EXPECT_FALSE(session().isModified());
}

TEST_F(ProjectCommands, OpenCancelledOrUnreadableChangesNothing) {
    start();
    storePages(2);
    // No file name is queued, so the open dialog gives nothing and the work is unchanged.
    panelAction("mnuFile_open")->trigger();  // dialog cancelled
    prompter.fileNames = {dir.write("bad.dat", "not a package")};
    panelAction("mnuFile_open")->trigger();
    // Only the unreadable file raised a message, and the work keeps its two stored pages.
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith("このファイルは読込めません"));
    EXPECT_EQ(work().pageCount, 2);
    EXPECT_EQ(work().pages[0].imagePath, "p1.jpg");
    EXPECT_EQ(pageGuide()->count(), 2);
}

}  // namespace
