#pragma once

#include "core/ftp/ftp_settings.h"
#include "core/ftp/publish_target.h"
#include "core/ftp/remote_listing.h"
#include "core/ftp/remote_path.h"
#include "core/ftp/remote_protocol.h"
#include "core/ftp/ssh_login.h"
#include "core/ftp/transfer_failure.h"

#include <QString>

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CurlSession;

// A small FTP client: one library handle and at most one connection, the
// file and folder operations an upload needs, argument checks and
// one uniform error report. Every operation returns its outcome and, on
// failure, leaves `errorText` (what went wrong) and `errorFunction` (where);
// a success never clears them.
//
// Each operation exists twice: blocking (`putFile`), and started with
// `begin...` and driven by `pump`, for callers that keep a window responsive
// while the network works. Every network wait, libcurl's own included, is
// bounded by the connect and idle timeouts of the settings.
//
// Besides FTP with the settings' TLS choice (`connect`), the client speaks
// to a publish target over FTP, FTPS or SFTP (`beginOpen`); the requests of
// the sync (`beginList`, `beginSend`, `beginCommands`, `beginFetch`) work on
// either kind of connection, and `failure` tells why one failed.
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

    // Connects to `target` over its protocol and logs in (a certificate or
    // host key is checked here). Needs `openInet` first.
    [[nodiscard]] bool beginOpen(const PublishTarget& target);
    // Runs `commands` in order; the first that fails (and may not) ends the request.
    [[nodiscard]] bool beginCommands(const QList<RemoteCommand>& commands);
    // Lists the remote folder at the absolute `path` into `listing`.
    [[nodiscard]] bool beginList(const QString& path);
    [[nodiscard]] const RemoteListing& listing() const { return listing_; }
    // The listing is sure to be a folder's: the path was no file.
    [[nodiscard]] bool listingOfFolder() const { return listingOfFolder_; }
    // Runs `commands`, then sends `localPath` to the absolute remote `path`:
    // from byte `offset` on, appended to what the remote file holds, when
    // `offset` is not 0.
    [[nodiscard]] bool beginSend(const QList<RemoteCommand>& commands, const QString& localPath,
                                 qint64 offset, const QString& path);
    // Asks for the modification time of the remote file at the absolute
    // `path` into `remoteTime` (invalid when the server does not tell).
    [[nodiscard]] bool beginFileTime(const QString& path);
    [[nodiscard]] const QDateTime& remoteTime() const { return remoteTime_; }
    // Fetches the remote file at the absolute `path` from byte `offset` on.
    [[nodiscard]] bool beginFetch(const QString& path, qint64 offset);
    [[nodiscard]] const QByteArray& fetched() const { return fetched_; }
    // After a failure for an untrusted certificate: a second handshake, with
    // checks off and no login of the author's, that collects the
    // certificate the server shows.
    [[nodiscard]] bool beginCertificateProbe();
    // The certificate (PEM) the probe collected; empty when it saw none.
    [[nodiscard]] const QByteArray& probedCertificate() const { return probedCertificate_; }

    // Bytes the running (or last) request has sent.
    [[nodiscard]] qint64 bytesSent() const;
    // Ends the running request at once, without waiting for the server.
    void abort();
    // Why the last request failed, in the author's terms; `subject` is the
    // remote file or folder it was about.
    [[nodiscard]] TransferFailure failure(const QString& subject) const;
    // The last request failed because its remote path does not exist (or,
    // for a listing, is no folder).
    [[nodiscard]] bool notFound() const;
    // The last request failed in one of the commands run before its transfer.
    [[nodiscard]] bool commandFailed() const { return lastCode_ == CURLE_QUOTE_ERROR; }
    // What the host key check of the last SFTP connection found.
    [[nodiscard]] const SshHostKeyCheck& hostKeyCheck() const { return hostKeyCheck_; }

private:
    struct Request;

    [[nodiscard]] bool beginCommand(RemoteCommand::Kind kind, const QString& remotePath,
                                    const QString& function);
    [[nodiscard]] bool beginCommandsAs(const QList<RemoteCommand>& commands, const QString& function);
    [[nodiscard]] bool takeLogin(const QString& userName, const QString& passwd, const QString& function);
    [[nodiscard]] bool beginLogin(const QString& function);
    [[nodiscard]] QByteArray loginPath() const;
    // Starts `request` with `commands` run first.
    [[nodiscard]] bool beginQuoted(const QList<RemoteCommand>& commands, std::unique_ptr<Request> request,
                                   const QByteArray& path, bool folder,
                                   const std::function<void(CURL*)>& options);
    [[nodiscard]] bool beginQuoteLines(const QList<QByteArray>& lines, std::unique_ptr<Request> request,
                                       const QByteArray& path, bool folder,
                                       const std::function<void(CURL*)>& options);
    [[nodiscard]] bool beginListAs(const QString& path, ListingStyle style);
    [[nodiscard]] bool beginGetFile(const QString& remoteDir, const QString& remoteFileName,
                                    const QString& localPath, int transType);
    [[nodiscard]] bool beginUpload(const QString& localPath, const QString& remoteFileName, int transType);
    [[nodiscard]] bool beginSendAs(const QList<RemoteCommand>& commands, const QString& localPath,
                                   qint64 offset, const QString& path, int transType,
                                   const QString& function);
    [[nodiscard]] bool beginDownload(const QString& remoteFileName, const QString& localPath, int transType);
    [[nodiscard]] bool wait();
    // Starts `request` on the remote `path` (empty: the login folder; a
    // folder itself when `folder`) with the connection's options and those
    // `options` adds.
    [[nodiscard]] bool start(std::unique_ptr<Request> request, const QByteArray& path, bool folder,
                             const std::function<void(CURL*)>& options);
    [[nodiscard]] bool finish(CURLcode code);
    [[nodiscard]] bool fail(const QString& text, const QString& function);
    // `replyCode`: the server's last reply code for the request, 0 when none.
    [[nodiscard]] bool failWithCode(CURLcode code, const QString& function, long replyCode = 0);
    [[nodiscard]] bool requireConnection(const QString& function);
    // The bytes of the absolute `path` on an open connection; nothing (with
    // the error texts set) otherwise.
    [[nodiscard]] std::optional<QByteArray> connectedPath(const QString& path, const QString& function);
    [[nodiscard]] std::optional<QByteArray> encodeRemote(const QString& text) const;
    [[nodiscard]] std::optional<QByteArray> remoteName(const QString& absolutePath, const QString& function);
    void applyConnectionOptions();
    void applyTlsOptions(CURL* h);
    [[nodiscard]] QString decodeRemote(const QByteArray& bytes) const;

    const FtpSettings& settings_;
    std::unique_ptr<CurlSession> session_;
    std::unique_ptr<Request> request_;
    bool connected_ = false;
    QString serverURL_;
    QString proxy_;
    QString uAgent_;
    // Taken at `connect` / `beginOpen`; `beginOpen` puts the target's TLS
    // and transfer mode in.
    FtpSettings connection_;
    PublishTarget target_;
    ServerAddress address_;
    QByteArray userBytes_;
    QByteArray passwdBytes_;
    QString cwd_ = QStringLiteral("/");
    // MLSD refused once: the connection lists with LIST from then on.
    bool machineListingRefused_ = false;
    SshHostKeyCheck hostKeyCheck_;
    // The last request's outcome, for `failure`.
    CURLcode lastCode_ = CURLE_OK;
    long lastReplyCode_ = 0;
    QString lastDetail_;
    RemoteListing listing_;
    bool listingOfFolder_ = false;
    QByteArray fetched_;
    QDateTime remoteTime_;
    QByteArray probedCertificate_;
};
