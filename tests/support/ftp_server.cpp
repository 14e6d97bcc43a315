/*
 * Starts a Python FTP server script as a child process for one test, passing accounts and
 * misbehaviour options as command-line flags, and reads the port from the first line it prints.
 * The server records received commands in a temporary log file that commands() rereads on each
 * call. pause() and resume() freeze and thaw the process with signals; the destructor resumes it,
 * closes its standard input, waits or kills, then deletes the log. The file also offers a
 * listening socket that never answers, a free-port probe, an openssl certificate and a snapshot of
 * a folder tree.
 */
#include "support/ftp_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Debian's interpreter: another python3 earlier on PATH may not see pyftpdlib.
const QString kPython = QStringLiteral("/usr/bin/python3");
// One budget for both starting the process and waiting for its port line.
constexpr int kStartLimitMs = 15000;

// Binds `socket` to a free port on 127.0.0.1; the port, or 0.
int bindToLoopback(int socket) {
    // The zeroed port asks the system to choose a free one, which getsockname then reads back; a
    // negative socket short-circuits to 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    return bound ? ntohs(address.sin_port) : 0;
}

}  // namespace

int unusedLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = bindToLoopback(s);
    // Closing releases the port, so connections to it are refused.
    if (s >= 0) ::close(s);
    return port;
}

FtpTestServer::FtpTestServer(const std::vector<Account>& accounts, Encoding encoding)
    : FtpTestServer(accounts, Options{.encoding = encoding}) {}

FtpTestServer::FtpTestServer(const std::vector<Account>& accounts, const Options& options) {
    QTemporaryFile log(QDir::tempPath() + QStringLiteral("/tavrel-ftp-log-XXXXXX"));
    // Kept on disk after this object goes out of scope so the server can write to it; the
    // destructor removes it, and if opening fails the path stays empty.
    log.setAutoRemove(false);
    if (log.open()) commandLog_ = log.fileName();
    QStringList args{QStringLiteral(TAVREL_FTP_SERVER_SCRIPT), QStringLiteral("--command-log"), commandLog_,
                     QStringLiteral("--encoding"),
                     options.encoding == Encoding::Utf8 ? QStringLiteral("utf8") : QStringLiteral("cp932")};
    for (const Account& a : accounts)
        args << QStringLiteral("--account") << QStringLiteral("%1:%2:%3").arg(a.user, a.password, a.home);
    for (const QString& user : options.readOnly) args << QStringLiteral("--read-only") << user;
    if (!options.tlsCertificate.isEmpty())
        args << QStringLiteral("--tls-cert") << options.tlsCertificate << QStringLiteral("--tls-key")
             << options.tlsKey;
    if (options.diskFull) args << QStringLiteral("--disk-full");
    if (options.noMachineListing) args << QStringLiteral("--no-mlsd");
    if (options.stallTransferEndSeconds > 0)
        args << QStringLiteral("--stall-transfer-end") << QString::number(options.stallTransferEndSeconds);
    if (options.readLimit > 0) args << QStringLiteral("--read-limit") << QString::number(options.readLimit);
    // The server's stderr goes straight to the test's, leaving stdout free for the port line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(kPython, args);
    const QDeadlineTimer deadline(kStartLimitMs);
    if (!process_.waitForStarted(kStartLimitMs)) {
        failure_ = QStringLiteral("cannot start %1: %2").arg(kPython, process_.errorString());
        return;
    }
    // Waits until a whole line is ready, the shared deadline passes or the process exits; each
    // pass waits only for the remaining time.
    while (!process_.canReadLine() && !deadline.hasExpired() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    const QByteArray line = process_.readLine().trimmed();
    // "PORT 40123" gives 40123; any other line leaves the port 0, so running() is false and the
    // failure quotes that line.
    if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
    if (port_ == 0)
        failure_ = QStringLiteral("the FTP server did not start: '%1'").arg(QString::fromUtf8(line));
}

FtpTestServer::~FtpTestServer() {
    // A stopped process would not act on its input closing, so it is thawed first.
    resume();
    // The server stops when its standard input closes.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
    if (!commandLog_.isEmpty()) QFile::remove(commandLog_);
}

QString FtpTestServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QStringList FtpTestServer::commands() const {
    QFile f(commandLog_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Trailing newlines yield no empty entries.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void FtpTestServer::pause() {
    // processId() is 0 once the process is gone, so no signal is sent then.
    if (process_.processId() > 0) ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void FtpTestServer::resume() {
    if (process_.processId() > 0) ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

SilentServer::SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = bindToLoopback(socket_);
    // The system completes connections in the backlog without accept(); the port is kept only when
    // listening succeeded.
    if (port != 0 && ::listen(socket_, 8) == 0) port_ = port;
}

SilentServer::~SilentServer() {
    if (socket_ >= 0) ::close(socket_);
}

QString SilentServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

TestCertificate makeTestCertificate(const QString& folder) {
    TestCertificate made{QDir(folder).filePath(QStringLiteral("cert.pem")),
                         QDir(folder).filePath(QStringLiteral("key.pem")),
                         {}};
    QProcess openssl;
    // A self-signed 2048-bit RSA certificate with an unencrypted key, its IP subject name matching
    // the loopback address it is used on.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), made.keyFile, QStringLiteral("-out"), made.certificateFile});
    // On a timeout or failure the file paths are still returned, with the pem left empty.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return made;
    QFile pem(made.certificateFile);
    if (pem.open(QIODevice::ReadOnly)) made.pem = pem.readAll();
    return made;
}

std::map<QString, QByteArray> fileTree(const QString& root) {
    std::map<QString, QByteArray> files;
    const QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // Keys are paths relative to the root and sorted by the map; an unreadable file still
        // appears, with a marker in place of its bytes.
        files[base.relativeFilePath(path)] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}
