#include "core/ftp/ssh_login.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QUrl>

#include "core/ftp/curl_session.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/sshd_server.h"
#include "support/temp_dir.h"

namespace {

using Verdict = SshHostKeyCheck::Verdict;

constexpr int kRequestLimitMs = 30000;
const QByteArray kContent = "a page of the export\n";

// One request's outcome; `check` is what the host key callback found.
struct Upload {
    CURLcode code = CURLE_FAILED_INIT;
    QString error;
    SshHostKeyCheck check;
};

struct ReadState {
    QByteArray bytes;
    qsizetype offset = 0;
};

size_t readBytes(char* buffer, size_t size, size_t count, void* data) {
    auto& state = *static_cast<ReadState*>(data);
    const qsizetype n =
        std::min<qsizetype>(static_cast<qsizetype>(size * count), state.bytes.size() - state.offset);
    std::memcpy(buffer, state.bytes.constData() + state.offset, static_cast<size_t>(n));
    state.offset += n;
    return static_cast<size_t>(n);
}

// Uploads `kContent` to `remotePath` over SFTP as `target` says, the way the
// engine drives a request: one easy handle pumped through its multi handle.
Upload upload(const PublishTarget& target, const QString& remotePath) {
    Upload result;
    CurlSession session;
    if (!session.valid()) return result;
    const CurlApi& api = *curlApi();
    session.prepare();
    CURL* h = session.easy();
    QUrl url;
    url.setScheme(QStringLiteral("sftp"));
    url.setHost(target.host);
    url.setPort(target.port);
    url.setPath(remotePath);
    ReadState state{kContent};
    api.easy_setopt(h, CURLOPT_URL, url.toEncoded().constData());
    api.easy_setopt(h, CURLOPT_USERNAME, target.userName.toUtf8().constData());
    api.easy_setopt(h, CURLOPT_UPLOAD, 1L);
    api.easy_setopt(h, CURLOPT_READFUNCTION, &readBytes);
    api.easy_setopt(h, CURLOPT_READDATA, &state);
    api.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(kContent.size()));
    api.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 10L);
    applySshOptions(h, target, result.check);
    if (session.start() != CURLE_OK) return result;
    const QDeadlineTimer deadline(kRequestLimitMs);
    std::optional<CURLcode> code;
    while (!code && !deadline.hasExpired()) code = session.pump(100);
    result.code = code.value_or(CURLE_OPERATION_TIMEDOUT);
    result.error = session.errorMessage(result.code);
    return result;
}

// A real sshd on loopback; HOME is a fresh folder (so ~/.ssh is the test's)
// and no agent is reachable unless a test starts one.
class SftpLoginTest : public ::testing::Test {
protected:
    SftpLoginTest() = default;
    explicit SftpLoginTest(const QStringList& hostKeyTypes) : server(hostKeyTypes) {}

    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        ASSERT_FALSE(key.privateKey.isEmpty());
        server.authorize(key);
        target.protocol = RemoteProtocol::Sftp;
        target.host = QStringLiteral("127.0.0.1");
        target.port = server.port();
        target.userName = SshTestServer::user();
    }

    [[nodiscard]] QString knownHosts() const { return home.file(QStringLiteral(".ssh/known_hosts")); }
    void trustServer() const {
        home.write(QStringLiteral(".ssh/known_hosts"), server.knownHostsLine() + '\n');
    }
    [[nodiscard]] QString remoteFile() const { return remote.file(QStringLiteral("page.jpg")); }

    TempDir home;
    TempDir keys;
    TempDir remote;
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv noAgent{"SSH_AUTH_SOCK"};
    SshTestServer server;
    SshKeyPair key = makeSshKeyPair(keys.path(), QStringLiteral("author"));
    PublishTarget target;
};

TEST_F(SftpLoginTest, ChosenKeyFileLogsInToAKnownHost) {
    trustServer();
    target.keyFile = key.privateKey;
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString() << server.log().toStdString();
    EXPECT_EQ(u.check.verdict, Verdict::Known);
    EXPECT_EQ(readAll(remoteFile()), kContent);
}

TEST_F(SftpLoginTest, DefaultKeyFileLogsIn) {
    trustServer();
    const SshKeyPair ecdsa = makeSshKeyPair(home.file(QStringLiteral(".ssh")), QStringLiteral("id_ecdsa"), {},
                                            QStringLiteral("ecdsa"));
    server.authorize(ecdsa);
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(readAll(remoteFile()), kContent);
}

// libcurl offers the key file first and the agent after it in the same
// connection, so a default key the server does not know costs nothing.
TEST_F(SftpLoginTest, AgentLogsInAfterARefusedDefaultKey) {
    trustServer();
    ASSERT_FALSE(
        makeSshKeyPair(home.file(QStringLiteral(".ssh")), QStringLiteral("id_ed25519")).privateKey.isEmpty());
    EXPECT_EQ(upload(target, remoteFile()).code, CURLE_LOGIN_DENIED);

    const SshTestAgent agent;
    ASSERT_TRUE(agent.running());
    ASSERT_TRUE(agent.add(key));
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(readAll(remoteFile()), kContent);
}

TEST_F(SftpLoginTest, EncryptedKeyNeedsItsPassphrase) {
    trustServer();
    const SshKeyPair locked =
        makeSshKeyPair(keys.path(), QStringLiteral("locked"), QStringLiteral("open sesame"));
    server.authorize(locked);
    target.keyFile = locked.privateKey;
    EXPECT_TRUE(keyNeedsPassphrase(sshKeyFile(target)));
    EXPECT_TRUE(sshKeyProblem(target).contains(QStringLiteral("パスフレーズ")));
    EXPECT_EQ(upload(target, remoteFile()).code, CURLE_LOGIN_DENIED);

    target.keyPassphrase = QStringLiteral("open says me");
    EXPECT_EQ(upload(target, remoteFile()).code, CURLE_LOGIN_DENIED);
    EXPECT_FALSE(QFile::exists(remoteFile()));

    target.keyPassphrase = QStringLiteral("open sesame");
    EXPECT_EQ(sshKeyProblem(target), QString());
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(readAll(remoteFile()), kContent);
}

// Unknown: refused with the fingerprint OpenSSH shows; accepted once for
// exactly that fingerprint; remembered as OpenSSH would write it.
TEST_F(SftpLoginTest, UnknownHostIsAcceptedOnlyByItsFingerprint) {
    target.keyFile = key.privateKey;
    Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(u.check.verdict, Verdict::Unknown);
    EXPECT_EQ(u.check.fingerprint, server.hostKeyFingerprint());
    EXPECT_EQ(u.check.keyType, QStringLiteral("ssh-ed25519"));
    EXPECT_FALSE(QFile::exists(remoteFile()));

    target.acceptedHostKey = sshKeygenFingerprint(key.publicKey);
    EXPECT_EQ(upload(target, remoteFile()).code, CURLE_PEER_FAILED_VERIFICATION);
    target.acceptedHostKey = u.check.fingerprint;
    EXPECT_EQ(upload(target, remoteFile()).code, CURLE_OK);
    EXPECT_FALSE(QFile::exists(knownHosts()));

    const Status remembered = rememberHostKey(target.host, target.port, u.check);
    ASSERT_TRUE(remembered.ok()) << remembered.error().toStdString();
    QByteArray found;
    EXPECT_EQ(runSshTool(QStringLiteral("ssh-keygen"),
                         {QStringLiteral("-F"), QStringLiteral("[127.0.0.1]:%1").arg(server.port()),
                          QStringLiteral("-f"), knownHosts()},
                         &found),
              0);
    EXPECT_TRUE(found.contains(server.knownHostsLine().split(' ')[2]));

    target.acceptedHostKey.clear();
    u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(u.check.verdict, Verdict::Known);
}

TEST_F(SftpLoginTest, HashedEntryIsKnownAndLeftAsItIs) {
    trustServer();
    ASSERT_EQ(
        runSshTool(QStringLiteral("ssh-keygen"), {QStringLiteral("-H"), QStringLiteral("-f"), knownHosts()}),
        0);
    const QByteArray hashed = readAll(knownHosts());
    ASSERT_TRUE(hashed.startsWith("|1|"));
    target.keyFile = key.privateKey;
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(u.check.verdict, Verdict::Known);
    EXPECT_EQ(readAll(knownHosts()), hashed);
}

struct RefusalCase {
    const char* name;
    bool revoked;  // else another key of the type is listed
};

class HostKeyRefusalTest : public SftpLoginTest, public ::testing::WithParamInterface<RefusalCase> {};

// Nothing overrides a changed or revoked key: not the author's acceptance of
// its fingerprint, not remembering it.
TEST_P(HostKeyRefusalTest, IsRefusedForGood) {
    const SshKeyPair other = makeSshKeyPair(keys.path(), QStringLiteral("other"));
    const QByteArray serverKey = readAll(server.hostKeyFile()).trimmed();
    const QByteArray text = GetParam().revoked ? server.knownHostsLine() + "\n@revoked * " + serverKey + "\n"
                                               : "[127.0.0.1]:" + QByteArray::number(server.port()) + ' ' +
                                                     other.publicLine() + '\n';
    home.write(QStringLiteral(".ssh/known_hosts"), text);
    target.keyFile = key.privateKey;
    target.acceptedHostKey = server.hostKeyFingerprint();
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(u.check.verdict, Verdict::Changed);
    EXPECT_EQ(u.check.fingerprint, server.hostKeyFingerprint());
    EXPECT_FALSE(QFile::exists(remoteFile()));
    EXPECT_FALSE(rememberHostKey(target.host, target.port, u.check).ok());
    EXPECT_EQ(readAll(knownHosts()), text);
}

INSTANTIATE_TEST_SUITE_P(Keys, HostKeyRefusalTest,
                         ::testing::Values(RefusalCase{"Changed", false}, RefusalCase{"Revoked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key stored for the host's port 22 says nothing about another port.
TEST_F(SftpLoginTest, KeyOfAnotherPortIsNoChange) {
    const SshKeyPair other = makeSshKeyPair(keys.path(), QStringLiteral("other"));
    home.write(QStringLiteral(".ssh/known_hosts"), "127.0.0.1 " + other.publicLine() + '\n');
    target.keyFile = key.privateKey;
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(u.check.verdict, Verdict::Unknown);
}

// A server with several host keys: the connection asks for the type the
// host is known by, whichever libssh2 would have preferred.
class KnownKeyTypeTest : public SftpLoginTest, public ::testing::WithParamInterface<const char*> {
protected:
    KnownKeyTypeTest()
        : SftpLoginTest({QStringLiteral("ecdsa"), QStringLiteral("ed25519"), QStringLiteral("rsa")}) {}
};

TEST_P(KnownKeyTypeTest, IsTheOneAskedFor) {
    const QString type = QString::fromLatin1(GetParam());
    home.write(QStringLiteral(".ssh/known_hosts"), server.knownHostsLine(type) + '\n');
    ASSERT_EQ(
        runSshTool(QStringLiteral("ssh-keygen"), {QStringLiteral("-H"), QStringLiteral("-f"), knownHosts()}),
        0);
    target.keyFile = key.privateKey;
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_OK) << u.error.toStdString();
    EXPECT_EQ(u.check.verdict, Verdict::Known);
    EXPECT_EQ(u.check.fingerprint, server.hostKeyFingerprint(type));
}

INSTANTIATE_TEST_SUITE_P(Types, KnownKeyTypeTest, ::testing::Values("ed25519", "ecdsa"));

// libcurl cannot ask for RSA with the signatures current servers accept, so
// a host known by its RSA key alone is met with another key: the author is
// asked, rather than the handshake failing.
TEST_F(KnownKeyTypeTest, HostKnownByRsaAloneStillShakesHands) {
    home.write(QStringLiteral(".ssh/known_hosts"), server.knownHostsLine(QStringLiteral("rsa")) + '\n');
    target.keyFile = key.privateKey;
    const Upload u = upload(target, remoteFile());
    EXPECT_EQ(u.code, CURLE_PEER_FAILED_VERIFICATION) << u.error.toStdString();
    EXPECT_EQ(u.check.verdict, Verdict::Unknown);
    EXPECT_NE(u.check.keyType, QStringLiteral("ssh-rsa"));
}

}  // namespace
