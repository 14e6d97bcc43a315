/*
 * Tests FormFTP, the transfer window, against a local FTP test server from FtpServerFixture. The
 * cases are: uploading a folder with a log line per file, byte progress and a closing message; a
 * refused login; a server with an account of its own; no run without a target; the fixed layout;
 * and cancelling on a throttled server. Each test writes files into a temp folder, passes folder
 * and target to setVariables, calls startFTP and then waits for transferFinished, because the run
 * continues in the event loop. Messages go to a ScriptedPrompter, so their text, title, icon and
 * buttons can be checked.
 */
#include "ui/posting/form_ftp.h"

#include "support/ftp_fixture.h"
#include "support/qt_printers.h"
#include "support/scripted_prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class FormFtpTest : public FtpServerFixture {
protected:
    // The options are passed on to the server fixture, which lets a subclass start a slower
    // server.
    explicit FormFtpTest(FtpTestServer::Options options = {}) : FtpServerFixture(options) {}
    ScopedTempRoot tempRoot;  // the runs' working copies stay this test's own
    QString log() const { return form.findChild<QPlainTextEdit*>("Text1")->toPlainText(); }
    QProgressBar* bar() const { return form.findChild<QProgressBar*>("progressB"); }
    QPushButton* button() const { return form.findChild<QPushButton*>("Command1"); }
    QPushButton* cancelButton() const { return form.findChild<QPushButton*>("cmdCancel"); }
    QString rate() const { return form.findChild<QLabel*>("lblRate")->text(); }
    // Starts the run and waits (bounded) for its end.
    bool runToEnd() {
        // The spy exists before startFTP, so a finish emitted during the call itself is still
        // counted. In that case the check on isEmpty skips the wait, and otherwise the wait is
        // capped at 30 seconds.
        QSignalSpy finished(&form, &FormFTP::transferFinished);
        form.startFTP();
        return !finished.isEmpty() || finished.wait(30000);
    }

    QString folderName = QStringLiteral("upload-me");
    TempDir local;
    ScriptedPrompter prompter;
    // form is declared after prompter and local, so both are built before the form takes them.
    FormFTP form{settings, prompter, local.file("user/user-settings.ini")};
};

TEST_F(FormFtpTest, UploadsNamingEachFileWithByteProgressAndTheClosingMessage) {
    local.write(folderName + "/index.html", "<html>");
    // The 300000-byte file gives the progress bar bytes to count.
    local.write(folderName + "/images/p1.jpg", QByteArray(300000, 'j'));
    form.show();
    // The folder is given here with a trailing "/" and in other tests without one; both forms
    // upload.
    form.setVariables(local.file(folderName) + "/", testerTarget());

    QSignalSpy finished(&form, &FormFTP::transferFinished);
    form.startFTP();
    // During the run, the close button is disabled and cancel is enabled.
    EXPECT_TRUE(form.isRunning());
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_TRUE(cancelButton()->isEnabled());
    QCloseEvent close;
    // A close event sent mid-run is ignored, so the window cannot close under a running transfer.
    QCoreApplication::sendEvent(&form, &close);
    EXPECT_FALSE(close.isAccepted()) << "no closing in the middle of a run";
    ASSERT_TRUE(finished.wait(30000));

    EXPECT_EQ(readAll(home.file(folderName + "/images/p1.jpg")), QByteArray(300000, 'j'));
    EXPECT_EQ(readAll(home.file(folderName + "/index.html")), "<html>");
    const QStringList lines = log().split('\n');
    // The log's first line is the listing notice, with no empty line before it.
    EXPECT_EQ(lines.first(), "# 転送するファイルの一覧を作成中") << "no line break before the first line";
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    // Each file is logged exactly once, by its path relative to the folder and followed by "(".
    EXPECT_EQ(lines.filter(QRegularExpression("^送信: images/p1\\.jpg \\(")).size(), 1) << log().toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^送信: index\\.html \\(")).size(), 1) << log().toStdString();
    // After a full run the bar stands at its maximum, and its text carries a slash between byte
    // figures.
    EXPECT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(bar()->text().contains("/")) << "the bar tells the bytes: " << bar()->text().toStdString();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "完了しました");
    EXPECT_EQ(prompter.messages[0].title, "ファイルの転送");
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_EQ(rate(), "完了しました");
    // The tester's password from the target never reaches the log.
    EXPECT_FALSE(log().contains("s3cret"));

    // Once the run has ended, the close button hides the window.
    button()->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFtpTest, AWrongLoginIsToldInPlainWordsAndTheButtonComesBack) {
    local.write(folderName + "/a.jpg", "a");
    PublishTarget target = testerTarget();
    target.password = QStringLiteral("not-the-password");
    form.setVariables(local.file(folderName), target);
    ASSERT_TRUE(runToEnd());
    // A wrong password ends the run with the LoginRefused kind, and the message shown to the user
    // starts with the failure's own message.
    EXPECT_EQ(form.failure().kind, TransferFailure::Kind::LoginRefused);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(form.failure().message)) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(log().split('\n').contains("# 中止しました"));
    EXPECT_TRUE(button()->isEnabled());
    // A refused login leaves the bar short of its maximum, and the wrong password appears in
    // neither the log nor the message.
    EXPECT_NE(bar()->value(), bar()->maximum());
    EXPECT_FALSE(log().contains("not-the-password"));
    EXPECT_FALSE(prompter.messages[0].text.contains("not-the-password"));
}

TEST_F(FormFtpTest, AnyUserNameIsTakenForTheAuthorsOwnServer) {
    TempDir aliceHome;
    // This server has a single account with its own home folder, separate from the fixture's
    // server.
    FtpTestServer own({{QStringLiteral("alice"), QStringLiteral("wonder-land"), aliceHome.path()}});
    ASSERT_TRUE(own.running()) << own.failure().toStdString();
    local.write(folderName + "/index.html", "<html>");
    PublishTarget target;
    target.host = QStringLiteral("127.0.0.1");
    target.port = own.port();
    target.userName = QStringLiteral("alice");
    target.password = QStringLiteral("wonder-land");
    form.setVariables(local.file(folderName), target);
    ASSERT_TRUE(runToEnd());
    // The upload lands in that account's home, with no failure.
    EXPECT_TRUE(form.failure().kind == TransferFailure::Kind::None) << form.failure().message.toStdString();
    EXPECT_EQ(readAll(aliceHome.file(folderName + "/index.html")), "<html>");
}

TEST_F(FormFtpTest, NothingHappensWithoutServerUserAndFolder) {
    // An empty folder and a default target make startFTP do nothing: no run, no log and no
    // message.
    form.setVariables(QString(), PublishTarget());
    form.startFTP();
    EXPECT_FALSE(form.isRunning());
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FormFtpTest, LayoutFollowsTheDesignSizes) {
    EXPECT_EQ(form.windowTitle(), "ファイルの転送");
    EXPECT_EQ(form.objectName(), "FormFTP");
    EXPECT_EQ(button()->text(), "閉じる");
    EXPECT_EQ(cancelButton()->text(), "中止");
    form.show();
    // The heights stack as 158 for the log, 19 for the bar and 33 for the buttons, which adds up
    // to 210. The two 73 px buttons sit side by side ending at 329: cancel at 183 and close at
    // 256.
    EXPECT_EQ(form.size(), QSize(329, 210));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("Text1")->geometry(), QRect(0, 0, 329, 158));
    EXPECT_EQ(bar()->geometry(), QRect(0, 158, 329, 19));
    EXPECT_EQ(button()->geometry(), QRect(256, 177, 73, 33));
    EXPECT_EQ(cancelButton()->geometry(), QRect(183, 177, 73, 33));
    // The window is a tool window with no minimise or maximise button.
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A server that takes uploads at 200 KB a second: a run of a few megabytes
// is still under way when the test acts on it.
class SlowServerTest : public FormFtpTest {
protected:
    SlowServerTest() : FormFtpTest(slow()) {}
    static FtpTestServer::Options slow() {
        FtpTestServer::Options o;
        // readLimit caps the server's reads at 200 × 1024 bytes.
        o.readLimit = 200 * 1024;
        return o;
    }
    // Waits (bounded) until bytes are on their way and their rate is shown;
    // on a busy machine the first figure may come from a quarter second in
    // which nothing moved yet ("待機中…").
    bool bytesMoving() {
        // The rate label must show a real figure, not the waiting text, before the test acts; the
        // wait is capped at 10 seconds.
        return QTest::qWaitFor(
            [this] { return bar()->value() > 0 && !rate().isEmpty() && rate() != QStringLiteral("待機中…"); },
            10000);
    }
};

TEST_F(SlowServerTest, CancelEndsTheRunAndTheWindowIsReadyAgain) {
    // 8 MiB at 200 KiB a second takes about 41 seconds, so the cancel below surely lands mid-run.
    local.write(folderName + "/big.jpg", QByteArray(8 * 1024 * 1024, 'b'));
    form.show();
    form.setVariables(local.file(folderName), testerTarget());
    QSignalSpy finished(&form, &FormFTP::transferFinished);
    form.startFTP();
    ASSERT_TRUE(bytesMoving()) << log().toStdString();
    EXPECT_TRUE(rate().contains("残り")) << "the rate and the time left: " << rate().toStdString();
    EXPECT_NE(bar()->value(), bar()->maximum());

    cancelButton()->click();
    // The run must end within 5 seconds of the cancel, with the Cancelled kind and no message to
    // the user.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000)) << "the run ends soon after 中止";
    EXPECT_FALSE(form.isRunning());
    EXPECT_EQ(form.failure().kind, TransferFailure::Kind::Cancelled);
    EXPECT_TRUE(prompter.messages.empty()) << "the author cancelled; nothing to tell";
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_EQ(rate(), "中止しました");
    // The bar keeps the progress reached, and the remote file is left shorter than 8 MiB.
    EXPECT_GT(bar()->value(), 0) << "the progress made stays shown";
    EXPECT_NE(readAll(home.file(folderName + "/big.jpg")).size(), 8 * 1024 * 1024);

    // The next run goes through.
    local.write(folderName + "/big.jpg", "small now");
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(readAll(home.file(folderName + "/big.jpg")), "small now");
}

}  // namespace
