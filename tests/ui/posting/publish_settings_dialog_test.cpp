/*
 * Tests the publish settings dialog by running its modal edit and acting on the widgets from a
 * zero-delay timer, which fires once the dialog's event loop is running. Each test finds controls
 * by object name through child, changes them as a user would, and presses ok or cancel. It then
 * checks the returned flag, the settings struct and the messages the scripted prompter collected.
 * The prompter also answers file choosers from its fileNames list, so no real chooser appears.
 */
#include "ui/posting/publish_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "support/qt_printers.h"
#include "support/scripted_prompter.h"
#include "support/widget_child.h"

namespace {

// The dialog runs modally; `fill` acts on it once it shows.
class PublishDialogTest : public ::testing::Test {
protected:
    // fill is posted to the dialog's event queue with a zero timeout, so it runs inside the modal
    // loop that edit starts. edit blocks until the dialog closes, so every fill ends by pressing
    // ok or cancel.
    bool editWith(const std::function<void()>& fill) {
        QTimer::singleShot(0, &dialog, fill);
        return dialog.edit(settings);
    }
    // The protocol is chosen by item data, not by text: findData looks up the enum value cast to
    // int and gives the index to select.
    void chooseProtocol(RemoteProtocol protocol) {
        auto* box = child<QComboBox>(dialog, "protocol");
        box->setCurrentIndex(box->findData(static_cast<int>(protocol)));
    }
    void press(const char* button) { child<QPushButton>(dialog, button)->click(); }

    ScriptedPrompter prompter;
    // Declared after prompter because members are initialised in declaration order and the dialog
    // is built from the prompter.
    PublishSettingsDialog dialog{prompter};
    PublishSettings settings;
};

TEST_F(PublishDialogTest, ShowsTheSettingsAndGivesBackWhatWasConfirmed) {
    settings.host = "ftp.example.jp";
    settings.userName = "alice";
    settings.remoteFolder = "www";
    prompter.fileNames = {"/home/alice/.ssh/publish_key"};
    // Read inside fill but checked only after edit returns, so fill still reaches its ok press and
    // closes the dialog.
    bool keyBoxOffRatherForFtp = false;
    const bool confirmed = editWith([&] {
        EXPECT_EQ(dialog.windowTitle(), "公開設定");
        EXPECT_EQ(child<QLineEdit>(dialog, "host")->text(), "ftp.example.jp");
        EXPECT_EQ(child<QLineEdit>(dialog, "user")->text(), "alice");
        EXPECT_TRUE(child<QCheckBox>(dialog, "passive")->isChecked()) << "passive mode is on by default";
        EXPECT_FALSE(child<QCheckBox>(dialog, "deleteRemoved")->isChecked()) << "deleting is off by default";
        keyBoxOffRatherForFtp = !child<QLineEdit>(dialog, "keyFile")->isEnabled();

        chooseProtocol(RemoteProtocol::Sftp);
        EXPECT_FALSE(child<QCheckBox>(dialog, "passive")->isEnabled()) << "SFTP has no passive mode";
        // No port has been set, so the port box shows default text, and that text follows the
        // protocol just chosen.
        EXPECT_EQ(child<QSpinBox>(dialog, "port")->text(), "既定 (22)");
        // The scripted prompter answers the key-file chooser with the path queued in fileNames,
        // which becomes keyFile in the result.
        press("chooseKeyFile");
        // The spaces are trimmed and the :2222 suffix is split off on ok, giving host
        // files.example.jp and port 2222 in the expected settings.
        child<QLineEdit>(dialog, "host")->setText(" files.example.jp:2222 ");
        child<QLineEdit>(dialog, "user")->setText("alice.w");
        child<QCheckBox>(dialog, "deleteRemoved")->setChecked(true);
        // remoteFolder is never touched in the dialog, so the result keeps www from the input.
        press("ok");
    });
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(keyBoxOffRatherForFtp) << "a key file is for SFTP only";
    PublishSettings expected;
    expected.protocol = RemoteProtocol::Sftp;
    expected.host = "files.example.jp";
    expected.port = 2222;
    expected.userName = "alice.w";
    expected.remoteFolder = "www";
    expected.deleteRemoved = true;
    expected.keyFile = "/home/alice/.ssh/publish_key";
    EXPECT_EQ(settings, expected);
    // A valid edit raises no prompter message.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PublishDialogTest, FtpsIsExplainedAsExplicitTlsRequired) {
    QString note;
    (void)editWith([&] {
        chooseProtocol(RemoteProtocol::Ftps);
        note = child<QLabel>(dialog, "protocolNote")->text();
        press("cancel");
    });
    EXPECT_TRUE(note.contains("明示的 TLS")) << note.toStdString();
    EXPECT_TRUE(note.contains("必須")) << note.toStdString();
}

TEST_F(PublishDialogTest, AServerNameThatIsNoneKeepsTheDialogOpen) {
    settings.host = "ftp.example.jp";
    bool stillOpen = false;
    const bool confirmed = editWith([&] {
        // A host with spaces in it fails the check on ok: one message is shown and the dialog
        // stays open, so the same fill can still cancel it.
        child<QLineEdit>(dialog, "host")->setText("ftp example jp");
        press("ok");
        stillOpen = dialog.isVisible();
        press("cancel");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(confirmed);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("サーバー名が正しくありません。"));
    EXPECT_EQ(settings.host, "ftp.example.jp") << "cancelling keeps what was there";
}

TEST_F(PublishDialogTest, AnEmptyServerIsAllowed) {
    settings.host = "ftp.example.jp";
    ASSERT_TRUE(editWith([&] {
        // An empty host passes the same check and is stored empty, with no message.
        child<QLineEdit>(dialog, "host")->clear();
        press("ok");
    }));
    EXPECT_TRUE(settings.host.isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
