#include "ui/shell/shell_fixture.h"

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
