/*
 * Presses the zoom menu's Ctrl+0 and Ctrl+1 on the running program's canvas over a 3000×2000 page:
 * Ctrl+0 must fit the page inside the viewport at below 100%, and Ctrl+1 must return to 100% with
 * a surface of the page's own size.
 */
#include <QTest>

#include "../shell/shell_fixture.h"
#include "support/jpeg_files.h"
#include "ui/canvas/work_canvas.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"

namespace {

// The zoom menu's own shortcuts, pressed on the canvas of the running program.
class CanvasZoomMenu : public ShellFixture {
protected:
    void SetUp() override {
        start();
        canvas = attachWorkCanvas(*shell);
        canvas->SetPicLoad(writeJpeg(dir.file("page.jpg"), 3000, 2000), 0);
        shell->frame()->activateWindow();
        // The key clicks go to shortcuts of the frame, so the test waits until that window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell->frame()));
    }
    void keys(int key) { QTest::keyClick(&canvas->surface(), Qt::Key(key), Qt::ControlModifier); }

    WorkCanvas* canvas = nullptr;
};

TEST_F(CanvasZoomMenu, Ctrl0FitsThePageAndCtrl1ShowsItAtItsOwnSize) {
    keys(Qt::Key_0);
    const QRect shown = canvas->surface().geometry();
    EXPECT_TRUE(canvas->viewport().rect().contains(shown));
    EXPECT_TRUE(shown.width() == canvas->viewport().width() || shown.height() == canvas->viewport().height());
    EXPECT_LT(canvas->ZHi, 1.0f);

    keys(Qt::Key_1);
    EXPECT_EQ(canvas->ZHi, 1.0f);
    EXPECT_EQ(canvas->surface().size(), QSize(3000, 2000));
}

}  // namespace
