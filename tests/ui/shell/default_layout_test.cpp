#include "ui/shell/shell_fixture.h"

#include "support/offscreen_child.h"
#include "ui/shell/form_main.h"
#include "ui/shell/mdi_form1.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

constexpr const char* kScreenVariable = "TAVREL_TEST_SCREEN";

using DefaultLayoutOnScreen = ShellFixture;

// Runs in a process of its own, started by DefaultLayout below on an
// offscreen screen of the size it names; disabled in an ordinary run.
TEST_F(DefaultLayoutOnScreen, DISABLED_NoWindowCoversAnother) {
    const QStringList size = qEnvironmentVariable(kScreenVariable).split('x');
    ASSERT_EQ(size.size(), 2) << "started without a screen size";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(size[0].toInt(), size[1].toInt()));
    start();  // no layout file: every window where it was designed
    // The platform's answer to the frame's maximising, as the event loop
    // would deliver it.
    QCoreApplication::processEvents();

    const FormMain* work = shell->workWindow();
    const QRect canvasWindow(work->mapToGlobal(QPoint(0, 0)), work->size());
    EXPECT_TRUE(screen.contains(canvasWindow));
    // It fills the frame down to its bottom and across to the lists' column.
    EXPECT_EQ(work->geometry().bottom(), shell->frame()->workspace()->viewport()->rect().bottom());
    const int gap = shell->effectList()->frameGeometry().left() - canvasWindow.right() - 1;
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 32) << "room left between the canvas window and the lists";
    const std::pair<const char*, QWidget*> tools[] = {{"FormBt", panel()},
                                                       {"FormBtnUse", shell->palette()},
                                                       {"FormDraggableList", shell->directionList()},
                                                       {"FormMoveList", shell->effectList()}};
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        const QRect outer = tools[i].second->frameGeometry();
        EXPECT_TRUE(screen.contains(outer)) << tools[i].first;
        EXPECT_FALSE(outer.intersects(canvasWindow)) << tools[i].first << " covers the canvas window";
        for (std::size_t j = i + 1; j < std::size(tools); ++j)
            EXPECT_FALSE(outer.intersects(tools[j].second->frameGeometry()))
                << tools[i].first << " and " << tools[j].second->objectName().toStdString();
    }
}

// The first start, with no layout file, on the smallest screen the layout is
// made for and on a common larger one.
TEST(DefaultLayout, NoWindowCoversAnotherFrom1280x800Up) {
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        TempDir dir;
        QProcessEnvironment env;
        env.insert(kScreenVariable, name);
        runOnOffscreenScreen(dir, size, QStringLiteral("DefaultLayoutOnScreen"), env);
    }
}

}  // namespace
