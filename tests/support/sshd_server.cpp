/*
 * Runs OpenSSH tools and a throwaway sshd for tests. Key pairs come from ssh-keygen through
 * runSshTool, which bounds each run in time. SshTestServer makes its host keys in its own TempDir
 * and an empty authorized_keys, then, for each port it tries, writes an sshd_config and starts
 * sshd, counting it as up once its log file shows "Server listening on". A nonzero port_ is the
 * only sign of a running server, and both stop() and a failed start leave it 0. SshTestAgent
 * starts ssh-agent on a socket in its own folder and sets SSH_AUTH_SOCK only once that socket
 * exists.
 */
#include "support/sshd_server.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/ftp_server.h"

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");
// Limits in milliseconds: a whole tool run, sshd or the agent coming up, each of the two waits
// when stopping, and one poll step of waitFor.
constexpr int kToolLimitMs = 30000;
constexpr int kStartLimitMs = 15000;
constexpr int kStopLimitMs = 3000;
constexpr int kPollMs = 20;
// Another process may take the free port between our look and sshd's bind.
constexpr int kListenAttempts = 3;

// Started as root, sshd insists on its privilege separation folder, which
// the system's own service would have made.
void ensurePrivilegeSeparationFolder() {
    // The result is ignored, so a folder that already exists is no error; run as any other user,
    // nothing is made.
    if (::geteuid() == 0) ::mkdir("/run/sshd", 0755);
}

// Waits (bounded) until `done` holds; false when `process` ended first or
// time ran out.
template <typename Done>
bool waitFor(QProcess& process, int limitMs, Done done) {
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        // done() is tested before this, so output written just before the process ended still
        // counts as success.
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
        // A bounded sleep that also notices the process ending.
        process.waitForFinished(kPollMs);
    }
    return true;
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // A polite terminate first; kill only when the process outlives kStopLimitMs.
    process.terminate();
    if (!process.waitForFinished(kStopLimitMs)) {
        process.kill();
        process.waitForFinished(kStopLimitMs);
    }
}

}  // namespace

QByteArray SshKeyPair::publicLine() const {
    // trimmed drops the trailing newline, so authorize can add its own; a missing file gives an
    // empty line.
    return readAll(publicKey).trimmed();
}

int runSshTool(const QString& program, const QStringList& args, QByteArray* out) {
    QProcess process;
    // A tool that reads standard input gets end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    // A process that failed to start also lands here, since waitForFinished then returns false, so
    // it gives -1 too.
    if (!process.waitForFinished(kToolLimitMs)) {
        process.kill();
        process.waitForFinished(kStopLimitMs);
        return -1;
    }
    if (out != nullptr) *out = process.readAllStandardOutput();
    // A crash gives -1 like a timeout, so callers only compare against 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

SshKeyPair makeSshKeyPair(const QString& folder, const QString& name, const QString& passphrase,
                          const QString& type, const QString& format) {
    const QString path = QDir(folder).filePath(name);
    // -N with an empty passphrase makes an unencrypted key; the name is the comment, and
    // ssh-keygen writes the public half at the path plus .pub.
    QStringList args{QStringLiteral("-q"),
                     QStringLiteral("-t"),
                     type,
                     QStringLiteral("-N"),
                     passphrase,
                     QStringLiteral("-C"),
                     name,
                     QStringLiteral("-f"),
                     path};
    if (!format.isEmpty()) args << QStringLiteral("-m") << format;
    QDir().mkpath(folder);
    // Any nonzero exit gives an empty pair, which callers test through privateKey.isEmpty().
    if (runSshTool(QStringLiteral("ssh-keygen"), args) != 0) return {};
    return {path, path + QStringLiteral(".pub")};
}

QString sshKeygenFingerprint(const QString& publicKeyFile) {
    QByteArray out;
    // Field 1 of the space-separated output is the "SHA256:…" part; when the tool fails, out stays
    // empty and so does the result.
    runSshTool(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                publicKeyFile},
               &out);
    // "256 SHA256:… comment (ED25519)"
    return QString::fromLatin1(out).section(QLatin1Char(' '), 1, 1);
}

SshTestServer::SshTestServer(const QStringList& hostKeyTypes) : hostKeyTypes_(hostKeyTypes) {
    // Without host keys no port is tried: port_ stays 0 and failure_ keeps the reason makeHostKeys
    // gave.
    if (!makeHostKeys(hostKeyTypes)) return;
    dir_.write(QStringLiteral("authorized_keys"), {});
    ensurePrivilegeSeparationFolder();
    // Each attempt takes a fresh port; after kListenAttempts failures port_ is still 0 and
    // failure_ holds the last reason.
    for (int attempt = 0; attempt < kListenAttempts && port_ == 0; ++attempt) {
        const int port = unusedLoopbackPort();
        if (port != 0 && listen(port)) port_ = port;
    }
    // A success clears the reason an earlier failed attempt left.
    if (port_ != 0) failure_.clear();
}

SshTestServer::~SshTestServer() {
    stop();
}

bool SshTestServer::makeHostKeys(const QStringList& types) {
    for (const QString& type : types) {
        // Keys are named host_<type> and have no passphrase; the first type that fails ends the
        // loop.
        if (makeSshKeyPair(dir_.path(), QStringLiteral("host_") + type, {}, type).privateKey.isEmpty()) {
            failure_ = QStringLiteral("ssh-keygen could not make a %1 host key").arg(type);
            return false;
        }
    }
    return true;
}

bool SshTestServer::listen(int port) {
    QByteArray config = "ListenAddress 127.0.0.1\nPort " + QByteArray::number(port) + '\n';
    for (const QString& type : hostKeyTypes_)
        config += "HostKey " + dir_.file(QStringLiteral("host_") + type).toUtf8() + '\n';
    config += "AuthorizedKeysFile " + dir_.file(QStringLiteral("authorized_keys")).toUtf8() +
              "\n"
              "PasswordAuthentication no\n"
              "KbdInteractiveAuthentication no\n"
              "UsePAM no\n"
              "StrictModes no\n"
              "PidFile " +
              dir_.file(QStringLiteral("sshd.pid")).toUtf8() +
              "\n"
              "Subsystem sftp internal-sftp\n";
    // Rewritten for each attempt, since the port is part of it.
    const QString configFile = dir_.write(QStringLiteral("sshd_config"), config);
    const QString logFile = dir_.file(QStringLiteral("sshd.log"));
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    // A file, not a pipe: nobody reads a pipe between calls, and a full one
    // would stall the server.
    process_.setStandardErrorFile(logFile);
    // -D keeps sshd in the foreground, so process_ is sshd itself and stopProcess can end it; -e
    // sends its log to standard error, that is, to sshd.log.
    process_.start(kSshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), configFile});
    if (waitFor(process_, kStartLimitMs,
                [&] { return log().contains(QStringLiteral("Server listening on")); }))
        return true;
    failure_ = QStringLiteral("sshd did not start: %1").arg(log().trimmed());
    // sshd may still run after a timeout, so it is stopped before the next attempt reuses
    // process_.
    stopProcess(process_);
    return false;
}

QString SshTestServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString SshTestServer::user() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString SshTestServer::hostKeyFile(const QString& type) const {
    return dir_.file(QStringLiteral("host_%1.pub").arg(type));
}

QString SshTestServer::hostKeyFingerprint(const QString& type) const {
    return sshKeygenFingerprint(hostKeyFile(type));
}

QByteArray SshTestServer::knownHostsLine(const QString& type) const {
    const QList<QByteArray> fields = readAll(hostKeyFile(type)).split(' ');
    if (fields.size() < 2) return {};
    return "[127.0.0.1]:" + QByteArray::number(port_) + ' ' + fields[0] + ' ' + fields[1];
}

PublishTarget SshTestServer::loginTarget(const SshKeyPair& key, const QString& remoteFolder) const {
    PublishTarget t;
    t.protocol = RemoteProtocol::Sftp;
    t.host = QStringLiteral("127.0.0.1");
    t.port = port_;
    t.userName = user();
    t.keyFile = key.privateKey;
    t.remoteFolder = remoteFolder;
    return t;
}

void SshTestServer::authorize(const SshKeyPair& key) {
    QFile f(dir_.file(QStringLiteral("authorized_keys")));
    // The file is opened for appending, so keys build up; the test fixture authorizes its key
    // after the server is already up.
    if (f.open(QIODevice::Append)) f.write(key.publicLine() + '\n');
}

QString SshTestServer::log() const {
    return QString::fromUtf8(readAll(dir_.file(QStringLiteral("sshd.log"))));
}

void SshTestServer::stop() {
    stopProcess(process_);
    // With port_ 0, running() turns false.
    port_ = 0;
}

SshTestAgent::SshTestAgent() {
    const QString socket = dir_.file(QStringLiteral("agent.sock"));
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral("ssh-agent"), {QStringLiteral("-D"), QStringLiteral("-a"), socket});
    // If the socket never appears, socketEnv_ stays null, running() is false and SSH_AUTH_SOCK is
    // left as it was.
    if (waitFor(process_, kStartLimitMs, [&] { return QFileInfo::exists(socket); }))
        socketEnv_ = std::make_unique<ScopedEnv>("SSH_AUTH_SOCK", QFile::encodeName(socket));
}

SshTestAgent::~SshTestAgent() {
    // The variable is restored before the agent stops.
    socketEnv_.reset();
    stopProcess(process_);
}

bool SshTestAgent::add(const SshKeyPair& key) const {
    // When the agent never came up, ssh-add is not run at all.
    return running() && runSshTool(QStringLiteral("ssh-add"), {QStringLiteral("-q"), key.privateKey}) == 0;
}
