#include "ui/posting/form_ftp.h"

#include "support/ftp_fixture.h"
#include "support/scripted_prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class FormFtpTest : public FtpServerFixture {
protected:
    FormFtpTest() { settings.server = server.address(); }
    ScopedTempRoot tempRoot;  // the runs' working copies stay this test's own
    QString log() const { return form.findChild<QPlainTextEdit*>("Text1")->toPlainText(); }
    QProgressBar* bar() const { return form.findChild<QProgressBar*>("progressB"); }
    QPushButton* button() const { return form.findChild<QPushButton*>("Command1"); }
    // Starts the run and waits (bounded) for its end.
    bool runToEnd() {
        QSignalSpy finished(&form, &FormFTP::transferFinished);
        form.startFTP();
        return !finished.isEmpty() || finished.wait(30000);
    }

    QString folderName = QStringLiteral("upload-me");
    TempDir local;
    ScriptedPrompter prompter;
    FormFTP form{settings, prompter};
};

TEST_F(FormFtpTest, UploadsWithLogProgressAndTheClosingMessage) {
    local.write(folderName + "/index.html", "<html>");
    local.write(folderName + "/images/p1.jpg", "jpeg");
    form.show();
    form.setVariables(local.file(folderName) + "/", QStringLiteral("tester"), QStringLiteral("s3cret"));

    QSignalSpy finished(&form, &FormFTP::transferFinished);
    form.startFTP();
    EXPECT_TRUE(form.isRunning());
    EXPECT_FALSE(button()->isEnabled());
    QCloseEvent close;
    QCoreApplication::sendEvent(&form, &close);
    EXPECT_FALSE(close.isAccepted()) << "no closing in the middle of a run";
    ASSERT_TRUE(finished.wait(30000));

    EXPECT_EQ(readAll(home.file(folderName + "/images/p1.jpg")), "jpeg");
    EXPECT_EQ(readAll(home.file(folderName + "/index.html")), "<html>");
    const QStringList lines = log().split('\n');
    EXPECT_EQ(lines.first(), "# 転送するファイルの一覧を作成中") << "no line break before the first line";
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    EXPECT_EQ(bar()->minimum(), 0);
    EXPECT_EQ(bar()->maximum(), 7);  // mkdir cd mkdir cd put cd put (cd ..)
    EXPECT_EQ(bar()->value(), bar()->maximum());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "完了しました");
    EXPECT_EQ(prompter.messages[0].title, "ファイルの転送");
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_FALSE(log().contains("s3cret"));

    button()->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFtpTest, AWrongLoginEndsWithTheConnectLinesAndNoMessage) {
    local.write(folderName + "/a.jpg", "a");
    form.setVariables(local.file(folderName), QStringLiteral("tester"), QStringLiteral("not-the-password"));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(log().split('\n'),
              (QStringList{"# 転送するファイルの一覧を作成中", "# ファイルの転送を開始します",
                           "# 接続に失敗しました", "# 中止しました"}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_NE(bar()->value(), bar()->maximum());
    EXPECT_FALSE(log().contains("not-the-password"));
}

TEST_F(FormFtpTest, NothingHappensWithoutServerUserAndFolder) {
    settings.server.clear();
    form.setVariables(QString(), QString(), QString());
    form.startFTP();
    EXPECT_FALSE(form.isRunning());
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(FormFtpTest, LayoutFollowsTheDesignSizes) {
    EXPECT_EQ(form.windowTitle(), "ファイルの転送");
    EXPECT_EQ(form.objectName(), "FormFTP");
    EXPECT_EQ(button()->text(), "閉じる");
    form.show();
    EXPECT_EQ(form.size(), QSize(329, 210));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("Text1")->geometry(), QRect(0, 0, 329, 158));
    EXPECT_EQ(bar()->geometry(), QRect(0, 158, 329, 19));
    EXPECT_EQ(button()->geometry(), QRect(256, 177, 73, 33));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace
