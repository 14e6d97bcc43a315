/*
 * Tests Session's undo history, modified state, saving and opening against a fixture of three
 * stored pages. Each page shows one rectangle over its own image; the second page is loaded and
 * the undo stack is cleared. dump turns the whole editing state into bytes, so any two states
 * compare with one EXPECT_EQ. A table of commands, each paired with the undo text it must show, is
 * run by one parameterised test that undoes, redoes and undoes again. The remaining tests follow
 * isModified, workingPageUnstored and currentPage through saving, opening and page changes.
 */
#include "core/formats/work_json.h"
#include "core/session/session.h"
#include "support/jpeg_files.h"
#include "support/recording_surface.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The whole editing state as text: stored pages and posting information as
// the work JSON holds them, then the working page and the page numbers.
QByteArray dump(const Work& work) {
    const WorkingPage& w = work.workingPage;
    // Only the first directionCount entries go in, so entries past the count make no difference to
    // the dump.
    const Page working{{w.directions.begin(), w.directions.begin() + w.directionCount}, w.directionCount, w.imagePath, {}};
    // The stored pages and the working page are written separately, and the page count, current
    // page and working count follow as text, so a change to any of them changes the dump.
    return writeWorkJson({work.postingInfo, work.storedPages()}) + writeWorkJson({{}, {working}}) +
           QByteArray::number(work.pageCount) + '/' + QByteArray::number(work.currentPage) + '/' +
           QByteArray::number(w.directionCount);
}

// The commands' table drives the fixture from outside, so its parts are public.
class SessionTest : public ::testing::Test {
public:
    SessionTest() : session(prompter, ProjectPlaces{{dir.path(), dir.path()}, dir.path()}) {
        // One 64 x 48 image per page, kept in images so that commands can load them again.
        for (int i = 1; i <= 3; ++i) images << writeJpeg(dir.file(QStringLiteral("p%1.jpg").arg(i)), 64, 48);
        for (const QString& image : images) {
            session.loadPageImage(image, true);
            drawRectangle({5, 5}, {30, 20});
            // Each image is loaded, given a rectangle and stored, which leaves three pages.
            session.storePage();
        }
        // selectPage takes a zero-based index while currentPage counts from 1, so this loads the
        // second page and currentPage becomes 2.
        session.selectPage(1);
        // The setup's steps are cleared, so each test's undo stack holds only its own commands.
        session.undoStack().clear();
    }

    void drawRectangle(Point from, Point to) {
        session.setTool(2);
        session.canvasMouse(MouseAction::Down, ButtonLeft, 0, surface, float(from.x), float(from.y));
        session.canvasMouse(MouseAction::Move, ButtonLeft, 0, surface, float(to.x), float(to.y));
        session.canvasMouse(MouseAction::Up, ButtonLeft, 0, surface, float(to.x), float(to.y));
    }

    void dragVertex(Point from, Point to) { drag(20, from, to); }

    void drag(int tool, Point from, Point to) {
        session.setTool(tool);
        session.canvasMouse(MouseAction::Down, ButtonLeft, 0, surface, float(from.x), float(from.y));
        session.canvasMouse(MouseAction::Move, ButtonLeft, 0, surface, float(to.x), float(to.y));
        session.canvasMouse(MouseAction::Up, ButtonLeft, 0, surface, float(to.x), float(to.y));
    }

    // Hands the working page to edit inside a single editEntries call, whose callback returns true
    // after the edit.
    void editEntries(const std::function<void(WorkingPage&)>& edit) {
        session.editEntries([&] {
            edit(session.editableWorkingPage());
            return true;
        });
    }

    TempDir dir;
    ScriptedPrompter prompter;
    RecordingSurface surface;
    QStringList images;
    Session session;
};

struct CommandCase {
    const char* name;       // what the undo menu names
    std::function<void(SessionTest&)> run;
};

class SessionCommandTest : public SessionTest, public ::testing::WithParamInterface<int> {};

// Every kind of command, each on a work of three pages with page 2 loaded.
const std::vector<CommandCase>& commandCases() {
    // Built once, so the Range in INSTANTIATE_TEST_SUITE_P and each lookup by index see the same
    // list.
    static const std::vector<CommandCase> cases = {
        {"領域の追加", [](SessionTest& t) { t.drawRectangle({10, 10}, {40, 30}); }},
        {"領域の変更", [](SessionTest& t) { t.dragVertex({5, 5}, {2, 3}); }},
        {"時間の追加",
         [](SessionTest& t) {
             // Inserts at 1 and raises the count with it; the count and the vector must change
             // together.
             t.editEntries([](WorkingPage& p) {
                 p.directions.insert(p.directions.begin() + 1, Direction::timing(KindMoveTime, 500));
                 ++p.directionCount;
             });
         }},
        {"演出の移動",
         [](SessionTest& t) {
             // Rotating by one moves the first entry to the end.
             t.editEntries([](WorkingPage& p) { std::rotate(p.directions.begin(), p.directions.begin() + 1, p.directions.end()); });
         }},
        {"時間の削除",
         [](SessionTest& t) {
             t.editEntries([](WorkingPage& p) {
                 p.directions.erase(p.directions.begin());
                 --p.directionCount;
             });
         }},
        {"時間の変更", [](SessionTest& t) { t.editEntries([](WorkingPage& p) { p.directions[0].value = 2500; }); }},
        {"特殊効果の追加",
         [](SessionTest& t) {
             t.editEntries([](WorkingPage& p) {
                 p.directions.push_back(Direction::timing(KindEffect, 0));
                 ++p.directionCount;
             });
         }},
        {"更新",
         [](SessionTest& t) {
             t.drawRectangle({10, 10}, {40, 30});
             // A drawing followed by a store: the last step on the stack is the store.
             t.session.storePage();
         }},
        {"新規", [](SessionTest& t) { t.session.newPage(); }},
        {"削除", [](SessionTest& t) { t.session.deletePage(0); }},
        {"クリア", [](SessionTest& t) { t.session.clearPage(); }},
        {"画像の読み込み", [](SessionTest& t) { t.session.loadPageImage(t.images[2], true); }},
        {"画像の差し替え", [](SessionTest& t) { t.session.loadPageImage(t.images[2], false); }},
        {"全て囲む", [](SessionTest& t) { t.session.encloseWholeImage(t.surface); }},
        {"ページの選択",
         [](SessionTest& t) {
             t.drawRectangle({10, 10}, {40, 30});
             // Selecting another page while a drawing is unstored is itself an undoable step.
             t.session.selectPage(2);
         }},
        {"領域の変更", [](SessionTest& t) { t.drag(29, {17, 5}, {17, 1}); }},
        {"領域の移動",
         [](SessionTest& t) {
             t.session.selectEntry(2);
             t.session.nudgeSelected(3, -1);
         }},
        {"領域の削除",
         [](SessionTest& t) {
             t.session.selectEntry(2);
             t.session.deleteSelected();
         }},
        {"領域の複製",
         [](SessionTest& t) {
             t.session.selectEntry(2);
             t.session.duplicateSelected();
         }},
        {"領域の追加",
         [](SessionTest& t) {
             t.session.setTool(0);
             // Three presses place the vertices, and closePolygon finishes the shape without a
             // closing click.
             for (const Point p : {Point{40, 10}, Point{60, 10}, Point{60, 40}})
                 t.session.canvasMouse(MouseAction::Down, ButtonLeft, 0, t.surface, float(p.x), float(p.y));
             t.session.closePolygon(t.surface);
         }},
    };
    return cases;
}

TEST_P(SessionCommandTest, UndoGivesTheWorkBeforeAndRedoTheWorkAfter) {
    const CommandCase& c = commandCases()[std::size_t(GetParam())];
    const QUndoStack& stack = session.undoStack();
    const QByteArray before = dump(session.work());
    c.run(*this);
    const QByteArray after = dump(session.work());
    // Each command must change the dump, or the undo checks below would prove nothing.
    ASSERT_NE(before, after) << c.name;
    ASSERT_GE(stack.count(), 1);
    // Some commands push more than one step. The top step must carry the case's name, and undoing
    // all of them must restore the start.
    EXPECT_EQ(stack.undoText(), QString::fromUtf8(c.name));

    while (stack.canUndo()) session.undoStack().undo();
    EXPECT_EQ(dump(session.work()), before) << c.name;
    while (stack.canRedo()) session.undoStack().redo();
    EXPECT_EQ(dump(session.work()), after) << c.name;
    // And once more, so that a step applied twice would show.
    while (stack.canUndo()) session.undoStack().undo();
    EXPECT_EQ(dump(session.work()), before) << c.name;
}

// Tests are named case0, case1 and so on by index, because several undo names repeat.
INSTANTIATE_TEST_SUITE_P(EveryCommand, SessionCommandTest, ::testing::Range(0, int(commandCases().size())),
                         [](const auto& info) { return "case" + std::to_string(info.param); });

TEST_F(SessionTest, SelectingAnotherPageKeepsUnstoredEditsForUndo) {
    drawRectangle({10, 10}, {40, 30});
    const QByteArray edited = dump(session.work());
    ASSERT_TRUE(session.workingPageUnstored());
    session.selectPage(0);
    // The unstored edit does not block the switch; the page at index 0 is shown as currentPage 1.
    EXPECT_EQ(session.work().currentPage, 1);
    EXPECT_FALSE(session.workingPageUnstored());
    // One undo brings back the unstored drawing and the earlier page together.
    session.undoStack().undo();
    EXPECT_EQ(dump(session.work()), edited);
    EXPECT_EQ(session.work().currentPage, 2);
}

TEST_F(SessionTest, OpeningAPackageIsUndoneToThePreviousWork) {
    prompter.fileNames = {dir.file(QStringLiteral("work.dat"))};
    ASSERT_TRUE(session.save(false));
    session.clearPage();
    session.newPage();
    const QByteArray edited = dump(session.work());
    // Opening is an undoable step: undo brings the edited work back, and redo brings back the
    // opened work, unmodified.
    ASSERT_TRUE(session.open(dir.file(QStringLiteral("work.dat"))));
    EXPECT_EQ(session.work().pageCount, 3);
    EXPECT_EQ(session.work().currentPage, 1);
    EXPECT_FALSE(session.isModified());
    session.undoStack().undo();
    EXPECT_EQ(dump(session.work()), edited);
    session.undoStack().redo();
    EXPECT_EQ(session.work().pageCount, 3);
    EXPECT_FALSE(session.isModified());
}

TEST_F(SessionTest, ModifiedStateFollowsEditsSaveAndUndoPastTheSave) {
    QSignalSpy spy(&session, &Session::modifiedChanged);
    EXPECT_TRUE(session.isModified());  // three pages, never saved
    prompter.fileNames = {dir.file(QStringLiteral("work.dat"))};
    ASSERT_TRUE(session.save(false));
    EXPECT_FALSE(session.isModified());

    drawRectangle({10, 10}, {40, 30});
    EXPECT_FALSE(session.isModified()) << "an edit not stored changes no stored page";
    EXPECT_TRUE(session.workingPageUnstored());
    // Storing changes a stored page, so the work becomes modified.
    session.storePage();
    EXPECT_TRUE(session.isModified());
    session.undoStack().undo();
    EXPECT_FALSE(session.isModified()) << "back at the saved state";
    session.undoStack().undo();
    // A second undo takes the drawing away as well.
    EXPECT_FALSE(session.workingPageUnstored());
    session.undoStack().redo();
    session.undoStack().redo();
    EXPECT_TRUE(session.isModified());

    ASSERT_TRUE(session.save(true));
    EXPECT_FALSE(session.isModified());
    session.undoStack().undo();
    EXPECT_TRUE(session.isModified()) << "undo past the save";
    EXPECT_GE(spy.count(), 4);
}

TEST_F(SessionTest, SavingOffersToStoreTheWorkingPageFirst) {
    drawRectangle({10, 10}, {40, 30});
    prompter.answers = {Prompter::Answer::Yes};
    prompter.fileNames = {dir.file(QStringLiteral("work.dat"))};
    // The Yes answer lets the save store the drawn page first, so page index 1 is stored with 4
    // entries.
    ASSERT_TRUE(session.save(false));
    EXPECT_FALSE(session.workingPageUnstored());
    EXPECT_EQ(session.work().pages[1].directionCount, 4);
    EXPECT_FALSE(session.isModified());

    drawRectangle({12, 12}, {44, 33});
    prompter.answers = {Prompter::Answer::Cancel};
    // Cancel on the same question stops the save and keeps the drawing unstored.
    EXPECT_FALSE(session.save(true));
    EXPECT_TRUE(session.workingPageUnstored());
}

TEST_F(SessionTest, AnEmptyWorkHasNothingToLose) {
    Session fresh(prompter, ProjectPlaces{{dir.path(), dir.path()}, dir.path()});
    EXPECT_FALSE(fresh.isModified());
    EXPECT_FALSE(fresh.workingPageUnstored());
    EXPECT_EQ(fresh.documentName(), QStringLiteral("無題"));
    fresh.newPage();
    EXPECT_FALSE(fresh.workingPageUnstored()) << "the starting entries alone hold nothing";
    fresh.loadPageImage(images[0], true);
    // Loading an image is what gives the working page something to lose.
    EXPECT_TRUE(fresh.workingPageUnstored());
}

TEST_F(SessionTest, APackageOfNoPagesOpensToAnEmptyWorkWithNothingToLose) {
    Work empty;
    // An empty Work is written as a project so that it can be opened back.
    ASSERT_TRUE(writeProject(empty, dir.file(QStringLiteral("empty.dat")), session.places()).ok());
    ASSERT_TRUE(session.open(dir.file(QStringLiteral("empty.dat"))));
    EXPECT_EQ(session.work().pageCount, 0);
    EXPECT_EQ(session.work().workingPage.directionCount, 0);
    EXPECT_FALSE(session.isModified());
    EXPECT_FALSE(session.workingPageUnstored());
    EXPECT_EQ(session.documentName(), QStringLiteral("empty.dat"));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SessionTest, PostingInformationFilledInIsOneUndoStep) {
    prompter.fileNames = {dir.file(QStringLiteral("work.dat"))};
    ASSERT_TRUE(session.save(false));
    PostingInfo info = session.work().postingInfo;
    info.title = QStringLiteral("題名");
    // The whole PostingInfo is replaced in one call, as one undo step.
    session.setPostingInfo(info);
    EXPECT_EQ(session.work().postingInfo.title, QStringLiteral("題名"));
    EXPECT_TRUE(session.isModified());
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("投稿情報の変更"));
    session.undoStack().undo();
    EXPECT_TRUE(session.work().postingInfo.title.isEmpty());
    // Undo returns to the saved posting information, so the work is unmodified again.
    EXPECT_FALSE(session.isModified());
}

TEST_F(SessionTest, ThePreviewStageNeverTouchesTheWork) {
    // The preview's 640 x 400 stage shows in stageSize, while the work keeps its own width of 800.
    session.setPreviewRunning(true, {640, 400});
    EXPECT_EQ(session.stageSize().width, 640);
    EXPECT_EQ(session.work().stageWidth, 800);
    session.setPreviewRunning(false);
    // Once the preview stops, stageSize no longer reports the preview's height of 400.
    EXPECT_EQ(session.stageSize().height, 550);
}

}  // namespace
