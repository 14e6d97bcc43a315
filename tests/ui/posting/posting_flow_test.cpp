/*
 * Runs the posting flow end to end against a local FTP server and checks what arrives there.
 * PostingFlowTest builds a server with three accounts, a program folder whose Tavrel.ini names
 * that server, a one-page work, and a PostingFlow whose context carries a fixed clock and a
 * callback that copies confirmed posting information into the work. Dialogs are driven by timers
 * queued before the call that waits on them and by ScriptedPrompter answers consumed in order;
 * waitForTransfer then polls until the flow reports no upload. PostingWiringTest attaches the flow
 * to the application shell and checks which commands are enabled with and without a server and
 * while a transfer runs.
 */
#include "ui/posting/posting_flow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/formats/posting_info_text.h"
#include "core/ftp/publish_settings.h"
#include "support/ftp_fixture.h"
#include "support/jpeg_files.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/scripted_prompter.h"
#include "ui/posting/form_comi_head.h"
#include "ui/posting/form_ftp.h"
#include "ui/posting/form_promise.h"
#include "ui/posting/frm_login.h"
#include "ui/posting/posting_wiring.h"
#include "ui/posting/publish_settings_dialog.h"
#include "ui/shell/shell_fixture.h"

namespace {

using Answer = Prompter::Answer;

// Ten characters long, the name length the login dialog accepts.
const QString kUser = QStringLiteral("author0001");
const QString kPassword = QStringLiteral("pw-1234");
// Folder and file stamp expected on the server; its digits match the month, day, hour, minute and
// second of the fixed clock given to the flow, 2024-06-11 04:45:16.
const QString kStamp = QStringLiteral("0611044516");
// The author's own account on the same server, for the plain transfers.
const QString kOwnUser = QStringLiteral("alice");
const QString kOwnPassword = QStringLiteral("wonder-land");

// No keyring: the session bus the keyring library would ask is not there.
class NoKeyring {
public:
    // dir_ is declared before bus_, so the temporary folder exists when the address is built from
    // it; no socket is ever made at "no-bus", so nothing answers on that bus.
    NoKeyring() : bus_("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir_.file("no-bus"))) {}

private:
    TempDir dir_;
    ScopedEnv bus_;
};

// An exported folder "comic1" inside `dir`, with everything the folder
// check looks for.
QString exportedFolder(const TempDir& dir) {
    dir.write("out/comic1/index.html", "page");
    dir.write("out/comic1/lumaplay.js", "viewer");
    dir.write("out/comic1/images/phases/p1.jpg", "jpeg");
    dir.write("out/comic1/comic1.prop", "prop");
    // Returns the folder itself, the path a folder prompt is answered with.
    return dir.file("out/comic1");
}

// Every file below `root` that holds `secret`.
QStringList filesHolding(const QString& root, const QByteArray& secret) {
    QStringList found;
    for (const QString& file : filesUnder(root))
        if (readAll(QDir(root).filePath(file)).contains(secret)) found << file;
    return found;
}

// A real server with the author's account for the posting service, the
// author's own account, and the notification account; the program's
// settings file names the server.
class PostingFlowTest : public ::testing::Test {
protected:
    // Each account has its own home folder, so fileTree on a home shows exactly what that account
    // received.
    PostingFlowTest()
        : server({{kUser, kPassword, home.path()},
                  {kOwnUser, kOwnPassword, ownHome.path()},
                  {kNotifyUser, kNotifyPassword, notifyHome.path()}}) {
        // Passive starts off so the test can see the login's passive box turn it on.
        settings.passive = false;
        settings.notifyUser = kNotifyUser;
        settings.notifyPassword = kNotifyPassword;
        program = {dir.file("program"), dir.file("user")};
        // CR-LF lines: server= gives the test server's address and USER= the author's own account
        // used for plain transfers.
        dir.write("program/Tavrel.ini",
                  "[FTP]\r\nserver=" + server.address().toLatin1() + "\r\nUSER=" + kOwnUser.toLatin1() + "\r\n");
        // Template the upload fills: the TITLE marker becomes the work title and the PROP marker
        // the stamped .prop name, as the first test checks.
        dir.write("program/java-data/index.html", "<title><!-- #TITLE --></title>\r\n<!-- #PROP  -->\r\n");
        dir.write("program/java-data/lumaplay.js", "viewer");
        QDir().mkpath(dir.file("temp"));
        QDir().mkpath(dir.file("img"));
        Page page;
        // One 40 by 30 red page whose bytes must arrive unchanged under images/phases.
        page.imagePath = writeJpeg(dir.file("img/p1.jpg"), 40, 30, Qt::red);
        work.pages = {page};
        work.pageCount = 1;
        work.postingInfo.title = "Title";
        // Genre code 5 shows up as "05" in the notification text.
        work.postingInfo.genreCode = 5;
    }
    // Without a running server every later check would only report a connection failure, so the
    // test stops here with the server's reason.
    void SetUp() override { ASSERT_TRUE(server.running()) << server.failure().toStdString(); }
    // Answers the login dialog once it is shown: the passive box, then the
    // user ID and password, then "OK".
    void answerLogin() {
        // The lambda runs on a later event-loop pass, which comes while convertAndUpload is
        // waiting on the login dialog, so it must be queued before that call.
        QTimer::singleShot(0, &owner, [this] {
            frmLogin* login = flow.login();
            // The click flips passive from false to true; the first test then expects
            // settings.passive set and PASV or EPSV commands on the server.
            login->findChild<QCheckBox*>("CheckPASV")->click();
            login->findChild<QLineEdit*>("txtUserName")->setText(kUser);
            login->findChild<QLineEdit*>("txtPassword")->setText(kPassword);
            login->findChild<QPushButton*>("cmdOK")->click();
        });
    }
    // Waits (bounded) until the upload under way, if any, has ended.
    bool waitForTransfer() {
        // Polls for up to 30 seconds; false means an upload was still running at the limit.
        return QTest::qWaitFor([this] { return !flow.uploading(); }, 30000);
    }

    ScopedTempRoot tempRoot;  // the transfer's working copies stay this test's own
    TempDir home;
    TempDir ownHome;
    TempDir notifyHome;
    FtpTestServer server;
    FtpSettings settings = quickFtpSettings();
    TempDir dir;
    ProgramFolder program;
    Work work;
    EffectList effects;
    ScriptedPrompter prompter;
    QWidget owner;
    // The clock lambda fixes the stamp, and the callback stores each confirmed PostingInfo in
    // work, where the tests read loginName afterwards.
    PostingFlow flow{PostingContext{work, effects, program, prompter, dir.file("temp"),
                                    [] { return QDateTime(QDate(2024, 6, 11), QTime(4, 45, 16)); },
                                    [this](const PostingInfo& info) { work.postingInfo = info; }},
                     settings, &owner};
};

TEST_F(PostingFlowTest, ConvertAndUploadArrivesCompleteWithBannerAndNotification) {
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(Qt::green);
    flow.setBannerPicture(banner);
    // Two Yes answers taken by the flow's questions in order; if the start fails, all shown
    // messages are printed.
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

    // The map is sorted by path, so the expected list is in that order: digits before
    // "Banner.jpg", capitals before lowercase names.
    const std::map<QString, QByteArray> sent = fileTree(home.path());
    QStringList names;
    for (const auto& [name, bytes] : sent) names << name;
    EXPECT_EQ(names, (QStringList{kStamp + "/" + kStamp + ".phases.json", kStamp + "/" + kStamp + ".prop",
                                  kStamp + "/Banner.jpg",
                                  kStamp + "/author0001_" + kStamp + ".txt", kStamp + "/images/phases/p1.jpg",
                                  kStamp + "/index.html", kStamp + "/lumaplay.js"}));
    EXPECT_EQ(sent.at(kStamp + "/images/phases/p1.jpg"), readAll(dir.file("img/p1.jpg")));
    EXPECT_EQ(sent.at(kStamp + "/index.html"),
              "\r\n<title>Title</title>\r\n" + kStamp.toLatin1() + ".prop\r\n");

    const QString notification = kUser + "_" + kStamp + ".txt";
    // 10 characters of user, 1 underscore, 10 of stamp and 4 of ".txt" make 25.
    EXPECT_EQ(notification.size(), 25);
    const std::map<QString, QByteArray> notified = fileTree(notifyHome.path());
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified.begin()->first, notification);
    // The notification account receives exactly the text postingInfoText makes from the stored
    // record, including the login name typed in the dialog.
    const Outcome<QByteArray> expected = postingInfoText(work.postingInfo);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(notified.begin()->second, expected.value());
    // The text begins with the login name, 0, an empty line, 05, another empty line and the title,
    // each ended by CR-LF.
    EXPECT_TRUE(expected.value().startsWith("author0001\r\n0\r\n\r\n05\r\n\r\nTitle\r\n"));

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(sent.at(kStamp + "/Banner.jpg"), "JPG"));
    EXPECT_EQ(decoded.size(), QSize(80, 60));
    // JPEG is lossy, so green is checked against a threshold rather than an exact value.
    EXPECT_GT(decoded.pixelColor(40, 30).green(), 200);
}

TEST_F(PostingFlowTest, TheDialogsAreMadeOnceAndOnlyHidden) {
    frmLogin* login = flow.login();
    FormComiHead* settingsDialog = flow.comiHead();
    FormPromise* terms = flow.promise();
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // a blank banner is fine
    // Cancelling the login stops the flow: the temp folder must stay empty and no transfer window
    // is made.
    QTimer::singleShot(0, &owner, [login] { login->findChild<QPushButton*>("cmdCancel")->click(); });
    EXPECT_EQ(flow.convertAndUpload(), PostingEnd::Stopped);
    // The same pointers come back after the run, so the dialogs are hidden and reused rather than
    // rebuilt.
    EXPECT_EQ(flow.login(), login);
    EXPECT_EQ(flow.comiHead(), settingsDialog);
    EXPECT_EQ(flow.promise(), terms);
    EXPECT_TRUE(QDir(dir.file("temp")).isEmpty());
    EXPECT_EQ(flow.transferWindow(), nullptr);
}

TEST_F(PostingFlowTest, APlainTransferTakesAnyUserNameAndAsksThePasswordEachTimeWithoutAKeyring) {
    const NoKeyring noKeyring;
    // The author's own choice of folder, kept per user.
    PublishSettings own = currentPublishSettings(program);
    own.remoteFolder = QStringLiteral("public");
    keepPublishSettings(program, own);
    const QString folder = exportedFolder(dir);
    // Two runs, so the password must be asked again with no keyring to remember it.
    for (int run = 1; run <= 2; ++run) {
        // Refilled each run, since a run consumes a folder, a Yes and a password.
        prompter.folders = {folder};
        prompter.answers = {Answer::Yes};
        prompter.passwords = {Prompter::PasswordEntry{kOwnPassword, false}};
        ASSERT_EQ(flow.sendExportedFolder(), PostingEnd::TransferStarted) << run;
        ASSERT_TRUE(waitForTransfer()) << run;
        EXPECT_EQ(prompter.messageTexts().last(), "完了しました") << prompter.messageTexts().join('|').toStdString();
    }
    EXPECT_EQ(readAll(ownHome.file("public/comic1/comic1.prop")), "prop");
    ASSERT_EQ(prompter.passwordsAsked.size(), 2u) << "asked each time";
    for (const auto& asked : prompter.passwordsAsked) {
        EXPECT_TRUE(asked.prompt.contains(kOwnUser)) << asked.prompt.toStdString();
        EXPECT_FALSE(asked.offeredKeep) << "no keyring to keep it in";
    }
    // The notice about the missing keyring appears once across both runs.
    EXPECT_EQ(prompter.messageTexts().filter("キーリングが見つからない").size(), 1) << "told once";
    EXPECT_EQ(fileTree(notifyHome.path()).size(), 0u) << "no posting notification for a plain transfer";
    // No file under the test folder, including the user settings file checked next, may contain
    // the typed password.
    EXPECT_TRUE(filesHolding(dir.path(), kOwnPassword.toLatin1()).isEmpty())
        << filesHolding(dir.path(), kOwnPassword.toLatin1()).join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(userSettingsFile(program)));
}

TEST_F(PostingFlowTest, CancellingThePasswordEndsTheTransferBeforeItStarts) {
    const NoKeyring noKeyring;
    prompter.folders = {exportedFolder(dir)};
    // No password is queued, so the password prompt counts as cancelled: the flow still reports
    // TransferStarted but ends with no file on the server and no transfer window.
    prompter.answers = {Answer::Yes};
    ASSERT_EQ(flow.sendExportedFolder(), PostingEnd::TransferStarted);
    ASSERT_TRUE(waitForTransfer());
    EXPECT_EQ(prompter.passwordsAsked.size(), 1u);
    EXPECT_EQ(flow.transferWindow(), nullptr);
    EXPECT_TRUE(fileTree(ownHome.path()).empty());
}

class PostingWiringTest : public ShellFixture {
protected:
    // The text is spliced raw after "server=", so it can carry further lines, as an address
    // followed by "\r\nUSER=tester" does.
    void startWith(const QByteArray& server) {
        programFile("Tavrel.ini", "[FTP]\r\nserver=" + server + "\r\n");
        start();
        settings = readFtpSettings(state->settings);
        flow = attachPosting(*shell, settings, effects);
    }
    // True only when an action of that name exists; without a server these entries are not made at
    // all, unlike the upload entry, which exists disabled.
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
    // Triggering a disabled action does nothing, so the terms dialog stays hidden.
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
    // The banner button only changes the session's tool selection and opens no dialog.
    EXPECT_EQ(session().tools().toolMode, 8);
    EXPECT_EQ(session().tools().toolSubCode, 55);

    // "アップロード" opens the terms first; declining them ends the command.
    bool termsShown = false;
    // Queued before the click, the lambda runs while the command waits on the terms; choice 1
    // declines.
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
    // Accepting inside the first timer leads on to the settings dialog, and the inner timer,
    // queued then, runs while the settings are up.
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

TEST_F(PostingWiringTest, PublishSettingsTurnTheTransfersOnWithoutARestart) {
    startWith("");
    ASSERT_FALSE(panelButton("cmdSend")->isEnabled());
    QAction* entry = panelAction("mnuData_publishSettings");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "公開設定...");
    EXPECT_EQ(entry->parent()->objectName(), "mnuData");
    // The settings file changed after the start; the dialog shows it as it is now.
    programFile("Tavrel.ini", "[FTP]\r\nserver=\r\nUSER=team\r\n");
    QString shownUser;
    QTimer::singleShot(0, panel(), [this, &shownUser] {
        auto* dialog = panel()->findChild<PublishSettingsDialog*>();
        if (!dialog) return;
        shownUser = dialog->findChild<QLineEdit*>("user")->text();
        dialog->findChild<QLineEdit*>("host")->setText("files.example.invalid");
        // Typing a host and pressing OK enables the transfer commands in the running shell.
        dialog->findChild<QPushButton*>("ok")->click();
    });
    entry->trigger();
    EXPECT_EQ(shownUser, "team");
    EXPECT_TRUE(panelButton("cmdSend")->isEnabled());
    EXPECT_TRUE(panelAction("mnuData_upload")->isEnabled());
    EXPECT_TRUE(dataEntry("mnuData_sendExported"));
    EXPECT_TRUE(dataEntry("mnuData_exportAndUpload"));
    const QString kept = QString::fromUtf8(readAll(dir.file("user/user-settings.ini")));
    EXPECT_TRUE(kept.contains("files.example.invalid")) << kept.toStdString();
    // Only the changed host is written to the user settings file; the untouched user stays in
    // Tavrel.ini alone.
    EXPECT_FALSE(kept.contains("team")) << "a value left alone stays the settings file's";
}

TEST_F(PostingWiringTest, CommandsThatWouldStartAnotherUploadWaitForTheOneUnderWay) {
    const NoKeyring noKeyring;
    const ScopedTempRoot tempRoot;
    TempDir serverHome;
    FtpTestServer::Options slow;
    // A read limit of 200 * 1024 = 204,800 against a file of 8 << 20 = 8,388,608 bytes keeps the
    // transfer running while the checks below look.
    slow.readLimit = 200 * 1024;  // the run is still under way when the test looks
    FtpTestServer server({{QStringLiteral("tester"), QStringLiteral("s3cret"), serverHome.path()}}, slow);
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    startWith(server.address().toLatin1() + "\r\nUSER=tester");
    TempDir out;
    const QString folder = exportedFolder(out);
    out.write("out/comic1/images/phases/big.jpg", QByteArray(8 << 20, 'b'));
    prompter.folders = {folder};
    prompter.answers = {Answer::Yes};
    prompter.passwords = {Prompter::PasswordEntry{QStringLiteral("s3cret"), false}};
    panelAction("mnuData_sendExported")->trigger();
    // Waits up to 10 seconds for a transfer window that reports running; on failure the prompter's
    // messages are printed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return flow->transferWindow() && flow->transferWindow()->isRunning(); },
                                10000))
        << prompter.messageTexts().join('|').toStdString();

    const QStringList commands{"mnuData_upload", "mnuData_sendExported", "mnuData_exportAndUpload"};
    for (const QString& c : commands) EXPECT_FALSE(panelAction(c)->isEnabled()) << c.toStdString();
    EXPECT_FALSE(panelButton("cmdSend")->isEnabled());
    EXPECT_TRUE(panelButton("ComBnSet")->isEnabled()) << "placing a banner starts no upload";
    const std::size_t shown = prompter.messages.size();
    // Calling the flow directly, past the disabled entries, is still refused with the busy message
    // and Stopped.
    EXPECT_EQ(flow->sendExportedFolder(), PostingEnd::Stopped) << "a command that reaches the flow waits too";
    ASSERT_EQ(prompter.messages.size(), shown + 1);
    EXPECT_EQ(prompter.messages.back().text, "転送中です。終わってからもう一度お試しください。");

    // Cancel in the transfer window ends the run, after which every upload entry is enabled again.
    flow->transferWindow()->findChild<QPushButton*>("cmdCancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !flow->uploading(); }, 10000));
    for (const QString& c : commands) EXPECT_TRUE(panelAction(c)->isEnabled()) << c.toStdString();
    EXPECT_TRUE(panelButton("cmdSend")->isEnabled());
}

}  // namespace
