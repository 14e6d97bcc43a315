#include "ui/posting/posting_flow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "core/formats/posting_info_text.h"
#include "support/ftp_fixture.h"
#include "support/jpeg_files.h"
#include "support/scripted_prompter.h"
#include "ui/posting/form_comi_head.h"
#include "ui/posting/form_ftp.h"
#include "ui/posting/form_promise.h"
#include "ui/posting/frm_login.h"
#include "ui/posting/posting_wiring.h"
#include "ui/shell/shell_fixture.h"

namespace {

using Answer = Prompter::Answer;

const QString kUser = QStringLiteral("author0001");
const QString kPassword = QStringLiteral("pw-1234");
const QString kStamp = QStringLiteral("0611044516");

// A real server with the author's account and the notification account.
class PostingFlowTest : public ::testing::Test {
protected:
    PostingFlowTest()
        : server({{kUser, kPassword, home.path()},
                  {FtpSettings().notifyUser, FtpSettings().notifyPassword, notifyHome.path()}}) {
        settings.server = server.address();
        program = {dir.file("program"), dir.file("user")};
        dir.write("program/java-data/index.html", "<title><!-- #TITLE --></title>\r\n<!-- #PROP  -->\r\n");
        dir.write("program/java-data/lumaplay.js", "viewer");
        QDir().mkpath(dir.file("temp"));
        QDir().mkpath(dir.file("img"));
        Page page;
        page.imagePath = writeJpeg(dir.file("img/p1.jpg"), 40, 30, Qt::red);
        work.pages = {page};
        work.pageCount = 1;
        work.postingInfo.title = "Title";
        work.postingInfo.genreCode = 5;
    }
    void SetUp() override { ASSERT_TRUE(server.running()) << server.failure().toStdString(); }
    // Answers the login dialog once it is shown: the passive box, then the
    // user ID and password, then "OK".
    void answerLogin() {
        QTimer::singleShot(0, &owner, [this] {
            frmLogin* login = flow.login();
            login->findChild<QCheckBox*>("CheckPASV")->click();
            login->findChild<QLineEdit*>("txtUserName")->setText(kUser);
            login->findChild<QLineEdit*>("txtPassword")->setText(kPassword);
            login->findChild<QPushButton*>("cmdOK")->click();
        });
    }
    bool waitForTransfer() {
        FormFTP* window = flow.transferWindow();
        if (!window) return false;
        QSignalSpy finished(window, &FormFTP::transferFinished);
        return !window->isRunning() || finished.wait(30000);
    }

    ScopedTempRoot tempRoot;  // the transfer's working copies stay this test's own
    TempDir home;
    TempDir notifyHome;
    FtpTestServer server;
    FtpSettings settings = quickFtpSettings();
    TempDir dir;
    ProgramFolder program;
    Work work;
    EffectList effects;
    ScriptedPrompter prompter;
    QWidget owner;
    PostingFlow flow{PostingContext{work, effects, program, prompter, dir.file("temp"),
                                    [] { return QDateTime(QDate(2024, 6, 11), QTime(4, 45, 16)); },
                                    [this](const PostingInfo& info) { work.postingInfo = info; }},
                     settings, &owner};
};

TEST_F(PostingFlowTest, ConvertAndUploadArrivesCompleteWithBannerAndNotification) {
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(Qt::green);
    flow.setBannerPicture(banner);
    prompter.answers = {Answer::Yes, Answer::Yes};
    answerLogin();
    ASSERT_EQ(flow.convertAndUpload(), PostingEnd::TransferStarted)
        << prompter.messageTexts().join('|').toStdString();
    ASSERT_TRUE(waitForTransfer());

    EXPECT_EQ(prompter.messageTexts().last(), "完了しました");
    EXPECT_EQ(work.postingInfo.loginName, kUser);
    EXPECT_TRUE(settings.passive);
    EXPECT_GT(server.commands().filter(QRegularExpression("^(PASV|EPSV)")).size(), 0)
        << "the passive box is used by the connection";

    const std::map<QString, QByteArray> sent = fileTree(home.path());
    QStringList names;
    for (const auto& [name, bytes] : sent) names << name;
    EXPECT_EQ(names, (QStringList{kStamp + "/" + kStamp + ".prop", kStamp + "/Banner.jpg",
                                  kStamp + "/author0001_" + kStamp + ".txt", kStamp + "/images/phases/p1.jpg",
                                  kStamp + "/index.html", kStamp + "/lumaplay.js"}));
    EXPECT_EQ(sent.at(kStamp + "/images/phases/p1.jpg"), readAll(dir.file("img/p1.jpg")));
    EXPECT_EQ(sent.at(kStamp + "/index.html"),
              "\r\n<title>Title</title>\r\n" + kStamp.toLatin1() + ".prop\r\n");

    const QString notification = kUser + "_" + kStamp + ".txt";
    EXPECT_EQ(notification.size(), 25);
    const std::map<QString, QByteArray> notified = fileTree(notifyHome.path());
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified.begin()->first, notification);
    const Outcome<QByteArray> expected = postingInfoText(work.postingInfo);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(notified.begin()->second, expected.value());
    EXPECT_TRUE(expected.value().startsWith("author0001\r\n0\r\n\r\n05\r\n\r\nTitle\r\n"));

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(sent.at(kStamp + "/Banner.jpg"), "JPG"));
    EXPECT_EQ(decoded.size(), QSize(80, 60));
    EXPECT_GT(decoded.pixelColor(40, 30).green(), 200);
}

TEST_F(PostingFlowTest, TheDialogsAreMadeOnceAndOnlyHidden) {
    frmLogin* login = flow.login();
    FormComiHead* settingsDialog = flow.comiHead();
    FormPromise* terms = flow.promise();
    prompter.answers = {Answer::Yes, Answer::Yes};
    QTimer::singleShot(0, &owner, [login] { login->findChild<QPushButton*>("cmdCancel")->click(); });
    EXPECT_EQ(flow.convertAndUpload(), PostingEnd::Stopped);
    EXPECT_EQ(flow.login(), login);
    EXPECT_EQ(flow.comiHead(), settingsDialog);
    EXPECT_EQ(flow.promise(), terms);
    EXPECT_TRUE(QDir(dir.file("temp")).isEmpty());
    EXPECT_EQ(flow.transferWindow(), nullptr);
}

class PostingWiringTest : public ShellFixture {
protected:
    void startWith(const QByteArray& server) {
        programFile("Tavrel.ini", "[FTP]\r\nserver=" + server + "\r\n");
        start();
        settings = readFtpSettings(state->settings);
        flow = attachPosting(*shell, settings, effects);
    }
    bool dataEntry(const char* name) const { return panelAction(QString::fromLatin1(name)) != nullptr; }
    FtpSettings settings;
    EffectList effects;
    PostingFlow* flow = nullptr;
};

TEST_F(PostingWiringTest, WithoutAServerThePostingCommandsStayDisabled) {
    startWith("");
    EXPECT_FALSE(panelButton("cmdSend")->isEnabled());
    EXPECT_FALSE(panelButton("ComBnSet")->isEnabled());
    EXPECT_FALSE(panelAction("mnuData_upload")->isEnabled());
    EXPECT_FALSE(dataEntry("mnuData_sendExported"));
    EXPECT_FALSE(dataEntry("mnuData_exportAndUpload"));
    panelAction("mnuData_upload")->trigger();
    EXPECT_TRUE(flow->promise()->isHidden());
}

TEST_F(PostingWiringTest, AServerEnablesUploadBannerAndTheTransferEntries) {
    startWith("ftp.example.invalid");
    EXPECT_EQ(settings.server, "ftp.example.invalid");
    EXPECT_TRUE(panelButton("cmdSend")->isEnabled());
    EXPECT_TRUE(panelAction("mnuData_upload")->isEnabled());
    EXPECT_EQ(panelAction("mnuData_sendExported")->text(), "送信済みフォルダの転送");
    EXPECT_EQ(panelAction("mnuData_exportAndUpload")->text(), "変換して転送");

    panelButton("ComBnSet")->click();
    EXPECT_EQ(session().tools().toolMode, 8);
    EXPECT_EQ(session().tools().toolSubCode, 55);

    // "アップロード" opens the terms first; declining them ends the command.
    bool termsShown = false;
    QTimer::singleShot(0, panel(), [this, &termsShown] {
        termsShown = flow->promise()->isVisible();
        flow->promise()->cmdPromise_Click(1);
    });
    panelButton("cmdSend")->click();
    EXPECT_TRUE(termsShown);
    EXPECT_TRUE(flow->comiHead()->isHidden()) << "declined terms never reach the settings";
    EXPECT_TRUE(prompter.messages.empty());

    // Accepting the terms leads to the settings; cancelling them ends it.
    bool settingsShown = false;
    QTimer::singleShot(0, panel(), [this, &settingsShown] {
        flow->promise()->cmdPromise_Click(0);
        QTimer::singleShot(0, panel(), [this, &settingsShown] {
            settingsShown = flow->comiHead()->isVisible();
            flow->comiHead()->reject();
        });
    });
    panelAction("mnuData_upload")->trigger();
    EXPECT_TRUE(settingsShown);
    EXPECT_TRUE(prompter.messages.empty()) << "no upload question after cancelled settings";
}

}  // namespace
