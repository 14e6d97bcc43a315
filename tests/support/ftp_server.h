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

    explicit FtpTestServer(const std::vector<Account>& accounts, Encoding encoding = Encoding::Utf8);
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

// Every file below `root`, as relative path -> bytes, for comparing trees.
[[nodiscard]] std::map<QString, QByteArray> fileTree(const QString& root);
