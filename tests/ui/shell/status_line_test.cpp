/*
 * Checks the frame's status line as the shell and its canvas change under it. It covers the
 * pointer position in page pixels, the zoom, the page counter and the change marks, the save
 * message, and the tool hint. Events are sent straight to the canvas surface, so no real mouse is
 * needed.
 */
#include "ui/shell/status_line.h"

#include "ui/canvas/work_canvas.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

class StatusLineTest : public ShellFixture {
protected:
    // Each test starts the shell, attaches the work canvas and takes the status line from the
    // frame.
    void SetUp() override {
        start();
        canvas = attachWorkCanvas(*shell);
        line = shell->frame()->statusLine();
    }

    // The label is found by object name among the line's children.
    QString shown(const char* label) const { return line->findChild<QLabel*>(label)->text(); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QWidget& surface = canvas->surface();
        // No button is held on a release and the pressed one is held otherwise, as in a real press
        // or drag. The global point is mapped from the surface point.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(surface.mapToGlobal(at)), button, held, {});
        QApplication::sendEvent(&surface, &event);
    }

    WorkCanvas* canvas = nullptr;
    StatusLine* line = nullptr;
};

TEST_F(StatusLineTest, ShowsPointerZoomAndPageAsTheyChange) {
    EXPECT_EQ(line->parentWidget(), shell->frame());
    EXPECT_EQ(shown("statusZoom"), "100%") << "the canvas's zoom at start";
    EXPECT_EQ(shown("statusPage"), "ページ 1 / 0（新しいページ）");
    EXPECT_TRUE(shown("statusPointer").isEmpty());

    storePagesWithImages(2);
    // After two stores the working page is the third, counted against two stored pages. Selecting
    // index 0 shows page 1 of 2 without the new-page note.
    EXPECT_EQ(shown("statusPage"), "ページ 3 / 2（新しいページ）");
    panel()->selectPage(0);
    EXPECT_EQ(shown("statusPage"), "ページ 1 / 2");

    // This zoom action sets the canvas to 200%.
    panelAction("mnuRitu(20)")->trigger();
    EXPECT_EQ(shown("statusZoom"), "200%");
    // Surface pixels at zoom 2 are half as many page pixels, halves to even.
    mouse(QEvent::MouseMove, QPoint(30, 21), Qt::NoButton);
    // 30 / 2 = 15 and 21 / 2 = 10.5, which rounds to the even 10.
    EXPECT_EQ(shown("statusPointer"), "15, 10 px");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas->surface(), &leave);
    EXPECT_TRUE(shown("statusPointer").isEmpty());
}

TEST_F(StatusLineTest, MarksChangesAndConfirmsASaveWithThePermanentPartsInView) {
    EXPECT_TRUE(shown("statusChanges").isEmpty());
    storePagesWithImages(1);
    EXPECT_EQ(shown("statusChanges"), "未保存の変更あり");

    // The prompter hands out this one file name to the save dialog, and the message names only the
    // file, not its folder.
    prompter.fileNames = {dir.file("work.dat")};
    panelAction("mnuFile_save")->trigger();
    ASSERT_FALSE(session().isModified());
    EXPECT_EQ(line->currentMessage(), "保存しました: work.dat");
    EXPECT_TRUE(shown("statusChanges").isEmpty());
    // The permanent labels stay in view while a message is shown.
    for (const char* name : {"statusPointer", "statusZoom", "statusPage", "statusChanges"})
        EXPECT_TRUE(line->findChild<QLabel*>(name)->isVisible()) << name;

    panel()->selectPage(0);
    // Editing the selected stored page without storing it sets the other change mark. Storing it
    // turns the mark back to unsaved changes.
    editEntries([](WorkingPage& page) {
        page.directions.push_back(Direction::timing(KindStopTime, 500));
        page.directionCount = static_cast<std::int32_t>(page.directions.size());
    });
    EXPECT_EQ(shown("statusChanges"), "作業ページ未更新");
    session().storePage();
    EXPECT_EQ(shown("statusChanges"), "未保存の変更あり");

    // A save that was cancelled confirms nothing.
    line->clearMessage();
    panelAction("mnuFile_save")->trigger();
    EXPECT_TRUE(line->currentMessage().isEmpty());
}

TEST_F(StatusLineTest, ToolLineFollowsTheToolTheSelectionAndTheShapeBeingDrawn) {
    storePagesWithImages(1);
    panel()->selectPage(0);
    // qWaitFor processes events until the canvas shows, since it shows only after the page is
    // selected.
    ASSERT_TRUE(QTest::qWaitFor([this] { return canvas->isVisible(); }));
    EXPECT_TRUE(shown("statusTool").startsWith("レクト判定: ")) << "the tool chosen at start";

    session().setTool(20);
    EXPECT_TRUE(shown("statusTool").startsWith("移動: "));
    EXPECT_FALSE(shown("statusTool").contains("Delete"));
    // The region stored by the helper is the last entry of the working page.
    const int region = work().workingPage.directionCount - 1;
    session().selectEntry(region);
    ASSERT_EQ(session().selectedEntry(), region);
    EXPECT_TRUE(shown("statusTool").contains("Delete で削除"));

    session().clearSelection();
    session().setTool(0);
    EXPECT_TRUE(shown("statusTool").startsWith("ポリゴン: クリックで頂点を置く"));
    // A press and release place the first vertex, and the move after it is what changes the hint,
    // once its events have been processed.
    mouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(40, 20), Qt::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("statusTool").startsWith("ポリゴン: クリックで頂点を追加"); }))
        << shown("statusTool").toStdString();
}

}  // namespace
