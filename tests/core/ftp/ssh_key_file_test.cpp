#include "core/ftp/ssh_key_file.h"

#include <gtest/gtest.h>

#include "core/ftp/ssh_login.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/sshd_server.h"
#include "support/temp_dir.h"

namespace {

struct KeyCase {
    const char* name;
    const char* type;
    const char* passphrase;
    const char* format;  // "" OpenSSH's own
    SshKeyFileKind kind;
};

class KeyFileKindTest : public ::testing::TestWithParam<KeyCase> {};

// Keys as ssh-keygen writes them in each of its formats.
TEST_P(KeyFileKindTest, TellsEncryptedKeysFromPlainOnes) {
    const KeyCase& c = GetParam();
    const TempDir dir;
    const SshKeyPair key =
        makeSshKeyPair(dir.path(), QStringLiteral("key"), QString::fromLatin1(c.passphrase),
                       QString::fromLatin1(c.type), QString::fromLatin1(c.format));
    ASSERT_FALSE(key.privateKey.isEmpty());
    EXPECT_EQ(inspectSshKeyFile(key.privateKey), c.kind);
    EXPECT_EQ(keyNeedsPassphrase(key.privateKey), c.kind == SshKeyFileKind::Encrypted);
    EXPECT_EQ(inspectSshKeyFile(key.publicKey), SshKeyFileKind::NotPrivateKey);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, KeyFileKindTest,
    ::testing::Values(KeyCase{"OpenSshPlain", "ed25519", "", "", SshKeyFileKind::Plain},
                      KeyCase{"OpenSshEncrypted", "ed25519", "correct horse", "", SshKeyFileKind::Encrypted},
                      KeyCase{"OpenSshRsaEncrypted", "rsa", "correct horse", "", SshKeyFileKind::Encrypted},
                      KeyCase{"PemPlain", "rsa", "", "PEM", SshKeyFileKind::Plain},
                      KeyCase{"PemEncrypted", "ecdsa", "correct horse", "PEM", SshKeyFileKind::Encrypted},
                      KeyCase{"Pkcs8Plain", "ecdsa", "", "PKCS8", SshKeyFileKind::Plain},
                      KeyCase{"Pkcs8Encrypted", "rsa", "correct horse", "PKCS8", SshKeyFileKind::Encrypted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFileKind, MissingAndDamagedFiles) {
    const TempDir dir;
    EXPECT_EQ(inspectSshKeyFile(dir.file(QStringLiteral("absent"))), SshKeyFileKind::Missing);
    EXPECT_EQ(inspectSshKeyFile(dir.write(QStringLiteral("empty"), {})), SshKeyFileKind::NotPrivateKey);
    // Cut off inside the body: the cipher name cannot be read.
    const QString cut = dir.write(QStringLiteral("cut"),
                                  "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5v\n"
                                  "-----END OPENSSH PRIVATE KEY-----\n");
    EXPECT_EQ(inspectSshKeyFile(cut), SshKeyFileKind::NotPrivateKey);
    const QString unterminated = dir.write(QStringLiteral("open"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    EXPECT_EQ(inspectSshKeyFile(unterminated), SshKeyFileKind::NotPrivateKey);
    const QString folder = dir.file(QStringLiteral("folder"));
    QDir().mkpath(folder);
    EXPECT_EQ(inspectSshKeyFile(folder), SshKeyFileKind::Unreadable);
}

// The key a login offers, with HOME a folder of the test's own.
class KeyChoiceTest : public ::testing::Test {
protected:
    [[nodiscard]] QString sshFile(const char* name) const {
        return home.file(QStringLiteral(".ssh/") + QLatin1String(name));
    }
    void makeDefaultKey(const char* name, const QString& passphrase = {}) const {
        ASSERT_FALSE(makeSshKeyPair(home.file(QStringLiteral(".ssh")), QLatin1String(name), passphrase)
                         .privateKey.isEmpty());
    }

    TempDir home;
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv noAgent{"SSH_AUTH_SOCK"};
    PublishTarget target;
};

TEST_F(KeyChoiceTest, DefaultKeysInOpenSshsOrder) {
    EXPECT_EQ(sshKeyFile(target), QString());
    makeDefaultKey("id_rsa");
    EXPECT_EQ(sshKeyFile(target), sshFile("id_rsa"));
    makeDefaultKey("id_ecdsa");
    EXPECT_EQ(sshKeyFile(target), sshFile("id_ecdsa"));
    makeDefaultKey("id_ed25519");
    EXPECT_EQ(sshKeyFile(target), sshFile("id_ed25519"));
    target.keyFile = sshFile("id_rsa");
    EXPECT_EQ(sshKeyFile(target), sshFile("id_rsa"));
    EXPECT_EQ(sshKeyProblem(target), QString());
}

TEST_F(KeyChoiceTest, ProblemsOfAChosenKeyAreNamed) {
    target.keyFile = sshFile("absent");
    EXPECT_TRUE(sshKeyProblem(target).contains(target.keyFile));
    makeDefaultKey("id_ed25519");
    target.keyFile = sshFile("id_ed25519.pub");
    EXPECT_TRUE(sshKeyProblem(target).contains(QStringLiteral("秘密鍵")));
}

// An encrypted default key may be unlocked in the agent; a chosen one is
// offered on its own.
TEST_F(KeyChoiceTest, PassphraseIsAskedForUnlessTheAgentMayHoldTheKey) {
    makeDefaultKey("id_ed25519", QStringLiteral("open sesame"));
    EXPECT_TRUE(sshKeyProblem(target).contains(QStringLiteral("パスフレーズ")));
    const ScopedEnv agent("SSH_AUTH_SOCK", "/nonexistent/agent.sock");
    EXPECT_EQ(sshKeyProblem(target), QString());
    target.keyFile = sshFile("id_ed25519");
    EXPECT_TRUE(sshKeyProblem(target).contains(QStringLiteral("パスフレーズ")));
    target.keyPassphrase = QStringLiteral("open sesame");
    EXPECT_EQ(sshKeyProblem(target), QString());
}

}  // namespace
