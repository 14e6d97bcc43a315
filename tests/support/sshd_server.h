#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/ftp/publish_target.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

// A key pair ssh-keygen made; empty paths when it could not.
struct SshKeyPair {
    QString privateKey;
    QString publicKey;  // privateKey + ".pub"
    // The public key file's line: "ssh-ed25519 AAAA… comment".
    [[nodiscard]] QByteArray publicLine() const;
};

// Makes the key pair `folder`/`name` of `type` ("ed25519", "ecdsa", "rsa"),
// encrypted with `passphrase` when one is given. `format` "PEM" or "PKCS8"
// asks for those older files instead of OpenSSH's own.
[[nodiscard]] SshKeyPair makeSshKeyPair(const QString& folder, const QString& name,
                                        const QString& passphrase = {},
                                        const QString& type = QStringLiteral("ed25519"),
                                        const QString& format = {});

// The fingerprint `ssh-keygen -l -E sha256` prints for a public key file.
[[nodiscard]] QString sshKeygenFingerprint(const QString& publicKeyFile);

// Runs an OpenSSH tool to its end (bounded); its exit code, -1 when it did not
// finish. Standard output goes to `out` when given.
int runSshTool(const QString& program, const QStringList& args, QByteArray* out = nullptr);

// A real OpenSSH server (Debian's sshd) on 127.0.0.1 and a free port, started
// for one test with host keys and a configuration of its own and stopped with
// it. Logins are the current user's, by public key only, into an SFTP
// subsystem; paths are the machine's own, so a test reads what arrived in
// its own folders.
class SshTestServer {
public:
    // One host key of each type ("ed25519", "ecdsa", "rsa"), offered in that order.
    explicit SshTestServer(const QStringList& hostKeyTypes = {QStringLiteral("ed25519")});
    ~SshTestServer();
    SshTestServer(const SshTestServer&) = delete;
    SshTestServer& operator=(const SshTestServer&) = delete;

    // False when the server did not come up; `failure` says why.
    [[nodiscard]] bool running() const { return port_ != 0; }
    [[nodiscard]] QString failure() const { return failure_; }
    [[nodiscard]] int port() const { return port_; }
    // "127.0.0.1:<port>", as a server setting.
    [[nodiscard]] QString address() const;
    // The account logins use: the current user.
    [[nodiscard]] static QString user();

    // The public half of the host key of `type`, as a file.
    [[nodiscard]] QString hostKeyFile(const QString& type = QStringLiteral("ed25519")) const;
    // Its fingerprint, as ssh-keygen prints it ("SHA256:…").
    [[nodiscard]] QString hostKeyFingerprint(const QString& type = QStringLiteral("ed25519")) const;
    // The line OpenSSH would add to known_hosts for this server and key type.
    [[nodiscard]] QByteArray knownHostsLine(const QString& type = QStringLiteral("ed25519")) const;
    // An SFTP target that logs in to this server as `user()` with `key`,
    // publishing into `remoteFolder`.
    [[nodiscard]] PublishTarget loginTarget(const SshKeyPair& key, const QString& remoteFolder) const;

    // Lets `key` log in.
    void authorize(const SshKeyPair& key);
    // What the server logged so far.
    [[nodiscard]] QString log() const;
    void stop();

private:
    [[nodiscard]] bool makeHostKeys(const QStringList& types);
    [[nodiscard]] bool listen(int port);

    TempDir dir_;
    QProcess process_;
    QStringList hostKeyTypes_;
    QString failure_;
    int port_ = 0;
};

// An ssh-agent of the test's own, on a socket in a temporary folder, with
// SSH_AUTH_SOCK pointing at it while it lives.
class SshTestAgent {
public:
    SshTestAgent();
    ~SshTestAgent();
    SshTestAgent(const SshTestAgent&) = delete;
    SshTestAgent& operator=(const SshTestAgent&) = delete;

    [[nodiscard]] bool running() const { return socketEnv_ != nullptr; }
    // Adds an unencrypted key (ssh-add); false when the agent refused it.
    [[nodiscard]] bool add(const SshKeyPair& key) const;

private:
    TempDir dir_;
    QProcess process_;
    std::unique_ptr<ScopedEnv> socketEnv_;
};
