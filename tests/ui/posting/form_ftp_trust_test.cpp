/*
 * Tests how FormFTP treats a server whose identity is not yet trusted. One server is an FTPS
 * server with a self-signed certificate; the other is an SFTP server whose host key is either
 * unknown or differs from the one listed. TransferWindow builds a fresh form over a given user
 * settings file, so a second window stands for a new start of the program that reads what the
 * first one stored. The prompter's scripted answers or choices settle each question. The tests
 * then check the fingerprint shown, whether the file arrived, and what was kept in the settings or
 * in known_hosts.
 */
#include "ui/posting/form_ftp.h"

#include "core/ftp/certificate_trust.h"
#include "support/ftp_fixture.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/scripted_prompter.h"
#include "support/sftp_fixture.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>

namespace {

using Answer = Prompter::Answer;

// The transfer window over a folder of one page, and a way to run it to its
// end (bounded) in a window of its own, as a new start of the program would.
struct TransferWindow {
    explicit TransferWindow(const QString& userSettings)
        : form(settings, prompter, userSettings) {}
    bool run(const QString& folder, const PublishTarget& target) {
        form.setVariables(folder, target);
        QSignalSpy finished(&form, &FormFTP::transferFinished);
        form.startFTP();
        // The spy catches a finish emitted during startFTP itself; otherwise the wait is capped at
        // 30 seconds.
        return !finished.isEmpty() || finished.wait(30000);
    }
    FtpSettings settings = quickFtpSettings();
    ScriptedPrompter prompter;
    FormFTP form;
};

// The certificate's SHA-256 fingerprint as openssl prints it ("AB:CD:…").
QString opensslFingerprint(const QString& certificateFile) {
    QProcess openssl;
    // This runs openssl's x509 command to print the certificate's SHA-256 fingerprint.
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-noout"),
                                              QStringLiteral("-fingerprint"), QStringLiteral("-sha256"),
                                              QStringLiteral("-in"), certificateFile});
    // A run that does not finish within 30 seconds gives an empty string, which the caller asserts
    // against.
    if (!openssl.waitForFinished(30000)) return {};
    // Only the part after the first '=' is kept, trimmed, which leaves the colon-separated digest.
    return QString::fromLatin1(openssl.readAllStandardOutput()).section(QLatin1Char('='), 1).trimmed();
}

// Made before the server that uses it.
struct CertificateFolder {
    TempDir dir;
    TestCertificate certificate = makeTestCertificate(dir.path());
};

// A server that demands explicit TLS with a certificate no authority signed.
class UntrustedCertificateTest : protected CertificateFolder, public FtpServerFixture {
protected:
    UntrustedCertificateTest() : FtpServerFixture(tls(certificate)) {}
    static FtpTestServer::Options tls(const TestCertificate& c) {
        FtpTestServer::Options o;
        o.tlsCertificate = c.certificateFile;
        o.tlsKey = c.keyFile;
        return o;
    }
    void SetUp() override {
        // If openssl made no certificate, the test stops before the fixture's own setup runs.
        ASSERT_FALSE(certificate.pem.isEmpty()) << "openssl made no certificate";
        FtpServerFixture::SetUp();
        local.write("comic/index.html", "<html>");
        target = testerTarget();
        // Switching the target to Ftps makes the client meet the self-signed certificate.
        target.protocol = RemoteProtocol::Ftps;
    }
    [[nodiscard]] QByteArray trusted() const {
        // trusted reads what the user settings file keeps for this target's certificate; it is
        // empty when nothing was kept.
        const QSettings store(userSettings, QSettings::IniFormat);
        return trustedCertificate(store, target);
    }

    ScopedTempRoot tempRoot;
    TempDir local;
    QString userSettings = local.file("user/user-settings.ini");
    PublishTarget target;
};

TEST_F(UntrustedCertificateTest, TheFingerprintIsShownAndATrustedCertificateIsKeptForTheServer) {
    TransferWindow first(userSettings);
    // The scripted Yes answers the trust question, so the run goes on.
    first.prompter.answers = {Answer::Yes};
    ASSERT_TRUE(first.run(local.file("comic"), target));
    // There are exactly two messages: the trust question, then the completion notice.
    ASSERT_EQ(first.prompter.messages.size(), 2u) << first.prompter.messageTexts().join('|').toStdString();
    const QString question = first.prompter.messages[0].text;
    const QString fingerprint = opensslFingerprint(certificate.certificateFile);
    ASSERT_FALSE(fingerprint.isEmpty());
    // The question must contain the same fingerprint openssl prints for the certificate file.
    EXPECT_TRUE(question.contains(fingerprint)) << question.toStdString() << " / " << fingerprint.toStdString();
    EXPECT_EQ(first.prompter.messages[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(first.prompter.messages[1].text, "完了しました");
    EXPECT_EQ(readAll(home.file("comic/index.html")), "<html>");
    EXPECT_TRUE(trusted().contains("BEGIN CERTIFICATE")) << "kept for this server";

    // The next start of the program asks no more.
    local.write("comic/index.html", "<html>2");
    // The new window reads the same settings file, so the kept certificate spares the question.
    TransferWindow next(userSettings);
    ASSERT_TRUE(next.run(local.file("comic"), target));
    EXPECT_EQ(next.prompter.messageTexts(), QStringList{"完了しました"});
    EXPECT_EQ(readAll(home.file("comic/index.html")), "<html>2");
}

TEST_F(UntrustedCertificateTest, DecliningEndsTheRunWithItsReasonAndKeepsNothing) {
    TransferWindow window(userSettings);
    // No declines the certificate: the run fails with CertificateUntrusted, nothing is kept and
    // nothing is uploaded.
    window.prompter.answers = {Answer::No};
    ASSERT_TRUE(window.run(local.file("comic"), target));
    EXPECT_EQ(window.form.failure().kind, TransferFailure::Kind::CertificateUntrusted);
    ASSERT_EQ(window.prompter.messages.size(), 2u);
    // The second message, after the question, starts with the failure's message.
    EXPECT_TRUE(window.prompter.messages[1].text.startsWith(window.form.failure().message));
    EXPECT_TRUE(trusted().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file("comic/index.html")));
}

// A real sshd whose host key the author's known hosts (in a HOME of the
// test's own) do not list yet.
class HostKeyTest : public SftpServerFixture {
protected:
    void SetUp() override {
        SftpServerFixture::SetUp();
        local.write("comic/index.html", "<html>");
        // The login target comes from the server, using the fixture's key and the remote folder.
        target = server.loginTarget(key, remote.path());
    }
    [[nodiscard]] QByteArray knownHosts() const { return readAll(home.file(".ssh/known_hosts")); }
    [[nodiscard]] bool arrived() const { return readAll(remote.file("comic/index.html")) == "<html>"; }

    ScopedTempRoot tempRoot;
    // HOME points at the test's own home, so known_hosts is read and written there.
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv noAgent{"SSH_AUTH_SOCK"};
    PublishTarget target;
    TransferWindow window{local.file("user/user-settings.ini")};  // `local`: the author's folder and settings
};

TEST_F(HostKeyTest, AnUnknownKeyIsShownAndTakenOnceAlwaysOrNot) {
    struct Case {
        int choice;  // 今回のみ, 常に, 中止
        bool arrives;
        bool remembered;
    };
    // Choice 0 uploads once without remembering the key, choice 1 uploads and adds the key to
    // known_hosts, and choice 2 stops the run with HostKeyUnknown.
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}}) {
        // Each case starts from no known_hosts, no remote folder and no recorded messages, so the
        // cases do not carry over.
        QFile::remove(home.file(".ssh/known_hosts"));
        QDir(remote.file("comic")).removeRecursively();
        window.prompter.messages.clear();
        window.prompter.choices = {c.choice};
        ASSERT_TRUE(window.run(local.file("comic"), target)) << c.choice;
        ASSERT_FALSE(window.prompter.messages.empty()) << c.choice;
        const ScriptedPrompter::Shown& asked = window.prompter.messages[0];
        EXPECT_EQ(asked.choices, (QStringList{"今回のみ", "常に", "中止"}));
        EXPECT_TRUE(asked.text.contains(server.hostKeyFingerprint())) << asked.text.toStdString();
        EXPECT_EQ(arrived(), c.arrives) << c.choice;
        // The third space-separated field of the server's known_hosts line is its key data, which
        // is what must or must not appear.
        EXPECT_EQ(knownHosts().contains(server.knownHostsLine().split(' ').value(2)), c.remembered)
            << c.choice << knownHosts().toStdString();
        if (!c.arrives) {
            EXPECT_EQ(window.form.failure().kind, TransferFailure::Kind::HostKeyUnknown);
        }
    }
    // Once remembered, the key is known: no question.
    window.prompter.messages.clear();
    // Choosing 1 on this run stores the key, so the second run below must show only the completion
    // notice.
    window.prompter.choices = {1};
    ASSERT_TRUE(window.run(local.file("comic"), target));
    window.prompter.messages.clear();
    ASSERT_TRUE(window.run(local.file("comic"), target));
    EXPECT_EQ(window.prompter.messageTexts(), QStringList{"完了しました"});
}

TEST_F(HostKeyTest, AChangedKeyIsRefusedWithAWarningAndNeverOffered) {
    // The known hosts list another key of the same type for this server.
    SshTestServer other;
    ASSERT_TRUE(other.running());
    // The other server's known_hosts line gets this server's port, so known_hosts lists a
    // different key for this server.
    QByteArray line = other.knownHostsLine();
    line.replace(QByteArray::number(other.port()), QByteArray::number(server.port()));
    home.write(".ssh/known_hosts", line + '\n');
    // A choice is scripted, but none is offered: the changed key is refused outright.
    window.prompter.choices = {1};
    ASSERT_TRUE(window.run(local.file("comic"), target));
    EXPECT_EQ(window.form.failure().kind, TransferFailure::Kind::HostKeyChanged);
    ASSERT_EQ(window.prompter.messages.size(), 1u);
    EXPECT_TRUE(window.prompter.messages[0].choices.isEmpty()) << "nothing to choose";
    EXPECT_EQ(window.prompter.messages[0].icon, Prompter::Icon::Critical);
    // The single message is a critical warning with no choices, and the file never arrives.
    EXPECT_TRUE(window.prompter.messages[0].text.startsWith("警告")) << window.prompter.messages[0].text.toStdString();
    EXPECT_FALSE(arrived());
    // known_hosts is left exactly as written: the new key is not added and the listed one is not
    // replaced.
    EXPECT_EQ(knownHosts(), line + '\n') << "the known hosts stay as they were";
}

}  // namespace
