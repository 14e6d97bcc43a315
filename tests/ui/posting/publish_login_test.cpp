/*
 * Checks how PublishLogin completes a publish target's credentials, asking for passwords and key
 * passphrases through ScriptedPrompter and consulting a PasswordKeyring reached over the D-Bus
 * session bus. The fixture points DBUS_SESSION_BUS_ADDRESS either at a socket path that does not
 * exist or at a server that never answers. complete() turns the callback-based login into a
 * blocking call that returns whatever target the callback received.
 */
#include "ui/posting/publish_login.h"

#include "support/ftp_server.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/scripted_prompter.h"
#include "support/sshd_server.h"
#include "support/temp_dir.h"
#include "ui/posting/password_keyring.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

namespace {

using PasswordEntry = Prompter::PasswordEntry;
const QString kNoKeyring = QStringLiteral("キーリングが見つからないため、パスワードを保存できません。\r\n"
                                          "パスワードは転送のたびにお尋ねします。");

// A login whose keyring would be reached over `bus`; the answer of each
// completion is awaited (bounded).
class PublishLoginTest : public ::testing::Test {
protected:
    // dir is declared before busEnv, so its path is ready when the default address is built; an
    // empty bus means the missing "no-bus" socket.
    explicit PublishLoginTest(const QByteArray& bus = {})
        : busEnv("DBUS_SESSION_BUS_ADDRESS",
                 bus.isEmpty() ? "unix:path=" + QFile::encodeName(dir.file("no-bus")) : bus) {}

    // Waits up to 20 seconds for the callback; an empty optional means the login stopped without a
    // target.
    std::optional<PublishTarget> complete(const PublishTarget& target, bool withPassword = false) {
        bool done = false;
        std::optional<PublishTarget> result;
        login.complete(target, withPassword, [&](std::optional<PublishTarget> t) {
            done = true;
            result = std::move(t);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << "the login never answered";
        return result;
    }
    static PublishTarget ftp() {
        PublishTarget t;
        t.host = QStringLiteral("files.example.invalid");
        t.userName = QStringLiteral("alice");
        return t;
    }

    TempDir dir;
    ScopedEnv busEnv;
    ScopedEnv noAgent{"SSH_AUTH_SOCK"};
    ScriptedPrompter prompter;
    PasswordKeyring keyring{nullptr, 500};
    // Declared after prompter and keyring, which it is built on.
    PublishLogin login{prompter, keyring};
};

TEST_F(PublishLoginTest, WithoutAKeyringThePasswordIsAskedEachTimeAndThatIsToldOnce) {
    prompter.passwords = {PasswordEntry{"first", false}, PasswordEntry{"second", false}};
    EXPECT_EQ(complete(ftp()).value_or(PublishTarget()).password, "first");
    EXPECT_EQ(complete(ftp()).value_or(PublishTarget()).password, "second");
    ASSERT_EQ(prompter.passwordsAsked.size(), 2u);
    EXPECT_FALSE(prompter.passwordsAsked[0].offeredKeep);
    EXPECT_TRUE(prompter.passwordsAsked[0].prompt.contains("files.example.invalid"));
    EXPECT_EQ(prompter.messageTexts(), QStringList{kNoKeyring});
    EXPECT_FALSE(keyring.available());
    // refused() stays false, since a typed password was never stored in the keyring.
    EXPECT_FALSE(login.refused(ftp())) << "a typed password is not the keyring's to forget";

    // The prompter's queue is now empty, so the third prompt is cancelled and no target comes
    // back.
    EXPECT_FALSE(complete(ftp()).has_value()) << "a cancelled password box stops";
}

// Made before the login that would use it.
struct SilentBus {
    SilentServer silent;
    [[nodiscard]] QByteArray address() const {
        return "tcp:host=127.0.0.1,port=" + silent.address().section(QLatin1Char(':'), 1).toLatin1();
    }
};

// The session bus takes connections and never says a word.
class SilentKeyringTest : protected SilentBus, public PublishLoginTest {
protected:
    SilentKeyringTest() : PublishLoginTest(address()) {}
};

TEST_F(SilentKeyringTest, AKeyringThatDoesNotAnswerCountsAsAbsentAfterABoundedWait) {
    ASSERT_TRUE(silent.running());
    prompter.passwords = {PasswordEntry{"typed", false}};
    EXPECT_EQ(complete(ftp()).value_or(PublishTarget()).password, "typed");
    // Once the wait runs out the keyring counts as unavailable and the same single notice is
    // given.
    EXPECT_FALSE(keyring.available());
    EXPECT_EQ(prompter.messageTexts(), QStringList{kNoKeyring});
}

TEST_F(PublishLoginTest, AnSftpKeyNeedsNoPasswordAndAnEncryptedOneItsPassphrase) {
    PublishTarget sftp = ftp();
    sftp.protocol = RemoteProtocol::Sftp;
    sftp.keyFile = makeSshKeyPair(dir.path(), QStringLiteral("plain")).privateKey;
    ASSERT_FALSE(sftp.keyFile.isEmpty());
    const std::optional<PublishTarget> plain = complete(sftp);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->password.isEmpty());
    // An unencrypted key completes the target with no password and no prompt at all.
    EXPECT_TRUE(prompter.passwordsAsked.empty()) << "nothing asked for a key login";

    sftp.keyFile = makeSshKeyPair(dir.path(), QStringLiteral("locked"), QStringLiteral("key words")).privateKey;
    prompter.passwords = {PasswordEntry{"key words", false}};
    const std::optional<PublishTarget> locked = complete(sftp);
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(locked->keyPassphrase, "key words");
    EXPECT_TRUE(locked->password.isEmpty());
    ASSERT_EQ(prompter.passwordsAsked.size(), 1u);
    // The passphrase prompt names the key file's path.
    EXPECT_TRUE(prompter.passwordsAsked[0].prompt.contains(sftp.keyFile));

    // Keys refused: a password is asked for as well.
    sftp.keyFile = makeSshKeyPair(dir.path(), QStringLiteral("other")).privateKey;
    prompter.passwords = {PasswordEntry{"account pw", false}};
    // withPassword set asks for the account password besides the key.
    EXPECT_EQ(complete(sftp, true).value_or(PublishTarget()).password, "account pw");
}

TEST_F(PublishLoginTest, AChosenKeyFileThatCannotBeUsedIsSaidBeforeAnyConnection) {
    PublishTarget sftp = ftp();
    sftp.protocol = RemoteProtocol::Sftp;
    sftp.keyFile = dir.write("id_ed25519.pub", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI the public half");
    // A public key line given as the key file ends the completion with one exclamation message and
    // no password prompt.
    EXPECT_FALSE(complete(sftp).has_value());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(prompter.passwordsAsked.empty());
}

}  // namespace
