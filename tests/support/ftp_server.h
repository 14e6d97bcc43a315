#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A real FTP server (pyftpdlib) on 127.0.0.1 and a free port, started for one
// test and stopped with it. Each account has its own home folder.
class FtpTestServer {
public:
    struct Account {
        QString user;
        QString password;
        QString home;
    };
    enum class Encoding { Utf8, Cp932 };
    // How the server misbehaves, or what it demands.
    struct Options {
        Encoding encoding = Encoding::Utf8;
        QStringList readOnly = {};  // accounts that may list and read, nothing more
        // Explicit TLS, required on control and data connections.
        QString tlsCertificate = {};
        QString tlsKey = {};
        bool diskFull = false;          // every upload is refused with "552"
        bool noMachineListing = false;  // MLSD is an unknown command
        // After an upload's bytes the whole server stops answering this long
        // before its "226".
        int stallTransferEndSeconds = 0;
        int readLimit = 0;  // uploads arrive at this many bytes a second
    };

    explicit FtpTestServer(const std::vector<Account>& accounts, Encoding encoding = Encoding::Utf8);
    FtpTestServer(const std::vector<Account>& accounts, const Options& options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // False when the server did not come up; `failure` says why.
    [[nodiscard]] bool running() const { return port_ != 0; }
    [[nodiscard]] QString failure() const { return failure_; }
    // "127.0.0.1:<port>", as a server setting.
    [[nodiscard]] QString address() const;
    [[nodiscard]] int port() const { return port_; }
    // The commands the server received so far, in order ("STOR /a.jpg");
    // a password is recorded as the bare word "PASS".
    [[nodiscard]] QStringList commands() const;
    // Freezes the server process: connections stay open, nothing answers.
    void pause();
    void resume();

private:
    QProcess process_;
    QString commandLog_;
    QString failure_;
    int port_ = 0;
};

// A socket on 127.0.0.1 that takes connections (the system completes them)
// and never says a word: a server that has stopped answering.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] bool running() const { return port_ != 0; }
    [[nodiscard]] QString address() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 that nobody listens on (bound for a moment, then
// let go): a server that refuses connections. 0 when none was found.
[[nodiscard]] int unusedLoopbackPort();

// A self-signed certificate for 127.0.0.1 made by openssl in `folder`.
struct TestCertificate {
    QString certificateFile;
    QString keyFile;
    QByteArray pem;  // the certificate; empty when openssl failed
};
[[nodiscard]] TestCertificate makeTestCertificate(const QString& folder);

// Every file below `root`, as relative path -> bytes, for comparing trees.
[[nodiscard]] std::map<QString, QByteArray> fileTree(const QString& root);
