/*
 * Checks what the shell looks like right after start(). It covers which windows open and in what
 * order, where the work window sits and how it follows the frame, and how positions from the
 * layout file are applied. It also checks that closing or unticking a tool window hides it and
 * writes the layout, and which menus, buttons and folders are in force. The layout file stores
 * positions in units of fifteen per pixel, and several tests derive expected pixels from that.
 */
#include "ui/shell/shell_fixture.h"

#include "ui/shell/form_main.h"
#include "ui/shell/mdi_form1.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace {

using StartUp = ShellFixture;

// Object names in window order, so that a whole list can be compared in one assertion.
QStringList names(const QList<QWidget*>& windows) {
    QStringList n;
    for (const QWidget* w : windows) n << w->objectName();
    return n;
}

TEST_F(StartUp, OpensEveryWindowInOrderWithItsCaption) {
    start();
    EXPECT_EQ(names(shell->openWindows().list()),
              QStringList({"MDIForm1", "FormBt", "FormMain", "FormBtnUse", "FormDraggableList", "FormMoveList"}));
    QStringList captions;
    for (const QWidget* w : shell->openWindows().list()) captions << w->windowTitle();
    // The frame names the work first: an unsaved one is "無題".
    EXPECT_EQ(captions, QStringList({"無題[*] - Tavrel", "Main", "Work", "Tool", "Direction List", "Effect List"}));
    for (const QWidget* w : shell->openWindows().list()) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(shell->frame()->windowState() & Qt::WindowMaximized);
    // The canvas window is the frame's only child window.
    const QList<QMdiSubWindow*> children = shell->frame()->workspace()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0], shell->workWindow());
    // The tool windows float above the frame and stay out of the task bar.
    for (QWidget* w : std::initializer_list<QWidget*>{panel(), shell->palette()}) {
        EXPECT_EQ(w->parentWidget(), shell->frame());
        EXPECT_EQ(w->windowType(), Qt::Tool);
    }
    EXPECT_FALSE(shell->frame()->workspace()->picture().isNull());
}

// How far it reaches across on a screen of the size the layout is made
// for: DefaultLayout.
TEST_F(StartUp, WorkWindowFillsTheFrameAndFollowsItUntilTheAuthorSizesIt) {
    start();
    const QWidget* area = shell->frame()->workspace()->viewport();
    FormMain* work = shell->workWindow();
    // The work window starts at the top, 28 pixels past the panel's width. Its right margin is
    // noted so that the frame's resize can be checked against it.
    EXPECT_EQ(work->pos(), QPoint(panel()->width() + 28, 0)) << "beside the control panel";
    EXPECT_EQ(work->geometry().bottom(), area->rect().bottom());
    EXPECT_LE(work->geometry().right(), area->rect().right());
    const int rightMargin = area->width() - work->geometry().right();

    // showNormal leaves the maximised state so that the resize takes effect. The work window then
    // keeps its bottom on the area's bottom and the same right margin.
    shell->frame()->showNormal();
    shell->frame()->resize(shell->frame()->size() + QSize(100, 60));
    EXPECT_EQ(work->geometry().bottom(), area->rect().bottom());
    EXPECT_EQ(area->width() - work->geometry().right(), rightMargin);

    // Resizing the work window itself counts as the author sizing it, so later frame resizes leave
    // 400 by 300 alone.
    work->resize(400, 300);
    shell->frame()->resize(shell->frame()->size() + QSize(50, 50));
    EXPECT_EQ(work->size(), QSize(400, 300)) << "the author's size stays";
}

TEST_F(StartUp, WorkWindowAtAStoredPositionIsCutToTheFrame) {
    // 1500 / 15 = 100 for both coordinates. The window is then cut at the area's bottom and right
    // edge.
    programFile("Tavrel.lof", "\"FormMain\",1500,1500\r\n");
    start();
    const QWidget* area = shell->frame()->workspace()->viewport();
    FormMain* work = shell->workWindow();
    EXPECT_EQ(work->pos(), QPoint(100, 100));
    EXPECT_EQ(work->geometry().bottom(), area->rect().bottom()) << "no lower than the frame's bottom";
    EXPECT_LE(work->geometry().right(), area->rect().right());
}

TEST_F(StartUp, WindowMenuListsTheToolWindowsTicked) {
    start();
    QStringList captions;
    // Every entry must be ticked, since every tool window is shown at start.
    for (const QAction* entry : windowEntries()) {
        captions << entry->text();
        EXPECT_TRUE(entry->isChecked()) << entry->text().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Work", "ツール", "演出リスト", "特殊効果"}));
}

TEST_F(StartUp, EditStateAndToolAtStart) {
    start();
    EXPECT_EQ(work().currentPage, 1);
    EXPECT_EQ(pageNumberBox()->text(), "1");
    EXPECT_EQ(work().stageWidth, 800);
    EXPECT_EQ(work().stageHeight, 550);
    // Mode 2 is the mode under which the enclose action is enabled; the palette tests press
    // through the modes and see it on only at 2.
    EXPECT_EQ(session().tools().toolMode, 2);
    EXPECT_TRUE(panelAction("mnuEdit_enclose")->isEnabled());
    EXPECT_EQ(state->folders.iconStopTimePath, dir.file("icons/stop_time.bmp"));
    EXPECT_EQ(state->folders.effectFolder, dir.path() + "/moveData/");
}

TEST_F(StartUp, MenusCarryTheirShortcutsAndEnabledStates) {
    start();
    // Each row names an action, its expected shortcut (empty for none) and whether it is enabled.
    // ASSERT_NE stops the test before a missing action is used.
    const struct {
        const char* name;
        QKeySequence shortcut;
        bool enabled;
    } entries[] = {
        {"mnuFile_new", {}, false},
        {"mnuFile_open", QKeySequence("Ctrl+O"), true},
        {"mnuFile_save", QKeySequence("Ctrl+A"), true},
        {"mnuFile_overwrite", QKeySequence("Ctrl+S"), true},
        {"mnuFile_exit", QKeySequence("Ctrl+Q"), true},
        {"mnuData_upload", {}, false},
        {"mnuData_convert", {}, true},
    };
    for (const auto& e : entries) {
        QAction* a = panelAction(QString::fromUtf8(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->shortcut(), e.shortcut) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
    EXPECT_FALSE(panelButton("ComBnSet")->isEnabled());
    EXPECT_FALSE(panelButton("cmdSend")->isEnabled());
    EXPECT_TRUE(panelButton("Command1")->isHidden());
    // The mask drops the vertical flags so that only the horizontal alignment is compared.
    EXPECT_EQ(pageNumberBox()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(StartUp, StoredPositionsAreAppliedWithTheScreenEdgeRule) {
    programFile("Tavrel.lof",
                "\"FormBt\",1680,5475\r\n"
                "\"FormBtnUse\",3000,0\r\n"
                "\"FormMain\",150,300\r\n"
                "\"Foreign\",10,20\r\n");
    start();
    // 1680 / 15 = 112 and 5475 / 15 = 365. FormMain's 150,300 gives (10, 20). The Foreign line
    // names no window and moves nothing.
    EXPECT_EQ(panel()->pos(), QPoint(112, 365));
    EXPECT_EQ(shell->workWindow()->pos(), QPoint(10, 20));
    // Stored at top 0: left where it was designed, under the control panel's
    // designed place (12, 72) with room for a title bar between them.
    EXPECT_NE(shell->palette()->pos(), QPoint(200, 0));
    EXPECT_EQ(shell->palette()->x(), 12);
    EXPECT_GT(shell->palette()->y(), 72 + panel()->frameGeometry().height());
}

TEST_F(StartUp, ClosingAToolWindowWritesTheLayoutBeforeItHides) {
    programFile("Tavrel.lof", "\"Foreign\",10,20\r\n\"FormBt\",1680,5475\r\n");
    start();
    shell->palette()->move(300, 200);
    // close() returns false because the palette is only hidden, and the layout file is expected to
    // be written by then.
    EXPECT_TRUE(shell->palette()->close() == false);  // only hidden
    EXPECT_TRUE(shell->palette()->isHidden());
    EXPECT_FALSE(windowEntry("ツール")->isChecked());
    const QPoint panelPos = panel()->pos();
    const QPoint work = shell->workWindow()->pos();
    const QPoint list = shell->directionList()->pos();
    const QPoint effects = shell->effectList()->pos();
    // Each window's line holds its x and y times fifteen, in window order. The palette's line
    // holds 4500,3000 because 300 * 15 and 200 * 15 give its new place. The Foreign line is kept,
    // after the program's windows.
    const QByteArray expected = QStringLiteral(
                                    "\"MDIForm1\",%1,%2\r\n\"FormBt\",%3,%4\r\n\"FormMain\",%5,%6\r\n"
                                    "\"FormBtnUse\",4500,3000\r\n\"FormDraggableList\",%7,%8\r\n"
                                    "\"FormMoveList\",%9,%10\r\n\"Foreign\",10,20\r\n")
                                    .arg(shell->frame()->x() * 15)
                                    .arg(shell->frame()->y() * 15)
                                    .arg(panelPos.x() * 15)
                                    .arg(panelPos.y() * 15)
                                    .arg(work.x() * 15)
                                    .arg(work.y() * 15)
                                    .arg(list.x() * 15)
                                    .arg(list.y() * 15)
                                    .arg(effects.x() * 15)
                                    .arg(effects.y() * 15)
                                    .toLatin1();
    EXPECT_EQ(readAll(layoutFile()), expected);
    // Hidden, the palette still counts as open and keeps its place.
    EXPECT_TRUE(shell->openWindows().list().contains(shell->palette()));
}

TEST_F(StartUp, WindowMenuHidesAndShowsAgain) {
    start();
    for (const char* caption : {"Work", "ツール", "演出リスト", "特殊効果"}) {
        QAction* entry = windowEntry(QString::fromUtf8(caption));
        QWidget* window = nullptr;
        // An entry's data holds the object name of the window it controls, which is how each
        // caption is matched to its window.
        for (QWidget* w : shell->openWindows().list())
            if (w->objectName() == entry->data().toString()) window = w;
        ASSERT_NE(window, nullptr) << caption;
        // Two triggers must hide and untick the window, then show and tick it again, for each of
        // the four entries.
        entry->trigger();
        EXPECT_TRUE(window->isHidden()) << caption;
        EXPECT_FALSE(entry->isChecked()) << caption;
        entry->trigger();
        EXPECT_FALSE(window->isHidden()) << caption;
        EXPECT_TRUE(entry->isChecked()) << caption;
    }
}

TEST_F(StartUp, WorkWindowCloseOnlyHidesIt) {
    start();
    shell->workWindow()->close();
    EXPECT_TRUE(shell->workWindow()->isHidden());
    EXPECT_FALSE(windowEntry("Work")->isChecked());
    // Hiding the work window also writes the layout with its line.
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormMain\","));
    windowEntry("Work")->trigger();
    EXPECT_FALSE(shell->workWindow()->isHidden());
}

TEST_F(StartUp, MissingSettingsFileUsesTheDefaultFolders) {
    // Without the settings file the icon folder defaults to icons/ in the program folder, and the
    // trash icon path is that folder itself.
    QFile::remove(dir.file("Tavrel.ini"));
    start();
    EXPECT_EQ(state->folders.iconFolder, dir.path() + "/icons/");
    EXPECT_EQ(state->folders.iconTrashPath, state->folders.iconFolder);
}

}  // namespace
