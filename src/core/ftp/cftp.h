#pragma once

#include "core/ftp/ftp_settings.h"
#include "core/ftp/remote_path.h"

#include <QString>

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CurlSession;

// A small FTP client: one library handle and at most one connection, the
// file and folder operations the transfer script needs, argument checks and
// one uniform error report. Every operation returns its outcome and, on
// failure, leaves `errorText` (what went wrong) and `errorFunction` (where);
// a success never clears them.
//
// Each operation exists twice: blocking (`putFile`), and started with
// `begin...` and driven by `pump`, for callers that keep a window responsive
// while the network works. Network waits are bounded by the connect and idle
// timeouts of the settings; the one exception is libcurl's own wait for the
// reply that ends an upload, which it cuts off after a minute.
class CFTP {
public:
    enum class Progress { Running, Succeeded, Failed };

    // `settings` must outlive the client; it is read at every `connect`.
    explicit CFTP(const FtpSettings& settings);
    ~CFTP();
    CFTP(const CFTP&) = delete;
    CFTP& operator=(const CFTP&) = delete;

    QString errorText;
    QString errorFunction;

    // Opens the library handle. With a proxy, connections go through it and
    // `uAgent` names the client to it.
    [[nodiscard]] bool openInet(const QString& proxy, const QString& uAgent);
    // Ends the connection and releases the library handle.
    void closeInet();
    // Opens the connection and logs in; a wrong login fails here. False
    // without touching the error texts when there is no library handle or
    // a connection is already open. `serverURL` is "host" or "host:port".
    [[nodiscard]] bool connect(const QString& serverURL, const QString& userName, const QString& passwd);
    void disconnect();
    [[nodiscard]] bool isConnected() const { return connected_; }

    // Remote names are relative to the current remote folder unless they
    // start with "/".
    [[nodiscard]] bool changeDir(const QString& remoteDir);
    [[nodiscard]] bool makeDir(const QString& remotePath);
    [[nodiscard]] bool removeDir(const QString& remotePath);
    [[nodiscard]] bool deleteFile(const QString& remotePath);
    // `transType` 1 sends text (ASCII) mode, anything else the bytes unchanged.
    [[nodiscard]] bool putFile(const QString& localPath, const QString& remoteDir,
                               const QString& remoteFileName, int transType);
    [[nodiscard]] bool getFile(const QString& remoteDir, const QString& remoteFileName,
                               const QString& localPath, int transType);
    // The size in bytes, or -1 on failure (also for a file of 2 GiB or more,
    // which a signed 32-bit size cannot hold).
    [[nodiscard]] std::int32_t getFileSize(const QString& remotePath);

    // The server's last reply line, without trailing control characters.
    [[nodiscard]] QString lastResponse() const;
    // The current remote folder, absolute.
    [[nodiscard]] QString currentDir() const { return cwd_; }

    // Non-blocking forms. Each returns false when the operation failed at
    // once (its error texts are set); otherwise `pump` reports the outcome.
    [[nodiscard]] bool beginConnect(const QString& serverURL, const QString& userName, const QString& passwd);
    [[nodiscard]] bool beginChangeDir(const QString& remoteDir);
    [[nodiscard]] bool beginMakeDir(const QString& remotePath);
    [[nodiscard]] bool beginPutFile(const QString& localPath, const QString& remoteDir,
                                    const QString& remoteFileName, int transType);
    // Drives the running operation, waiting on the network at most `waitMs`.
    [[nodiscard]] Progress pump(int waitMs);

private:
    struct Request;

    [[nodiscard]] bool beginCommand(const QString& command, const QString& remotePath,
                                    const QString& function);
    [[nodiscard]] bool beginGetFile(const QString& remoteDir, const QString& remoteFileName,
                                    const QString& localPath, int transType);
    [[nodiscard]] bool beginUpload(const QString& localPath, const QString& remoteFileName, int transType);
    [[nodiscard]] bool beginDownload(const QString& remoteFileName, const QString& localPath, int transType);
    [[nodiscard]] bool wait();
    // Starts `request` on the remote `path` (empty: the login folder) with
    // the connection's options and those `options` adds.
    [[nodiscard]] bool start(std::unique_ptr<Request> request, const QByteArray& path,
                             const std::function<void(CURL*)>& options);
    [[nodiscard]] bool finish(CURLcode code);
    [[nodiscard]] bool fail(const QString& text, const QString& function);
    [[nodiscard]] bool failWithCode(CURLcode code, const QString& function);
    [[nodiscard]] bool requireConnection(const QString& function);
    [[nodiscard]] std::optional<QByteArray> encodeRemote(const QString& text) const;
    [[nodiscard]] std::optional<QByteArray> remoteName(const QString& absolutePath, const QString& function);
    void applyConnectionOptions();
    [[nodiscard]] QString decodeRemote(const QByteArray& bytes) const;

    const FtpSettings& settings_;
    std::unique_ptr<CurlSession> session_;
    std::unique_ptr<Request> request_;
    bool connected_ = false;
    QString serverURL_;
    QString proxy_;
    QString uAgent_;
    // Taken at `connect`.
    FtpSettings connection_;
    ServerAddress address_;
    QByteArray userBytes_;
    QByteArray passwdBytes_;
    QString cwd_ = QStringLiteral("/");
};
