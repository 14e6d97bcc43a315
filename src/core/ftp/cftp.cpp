/*
 * Drives one libcurl easy handle, held by a CurlSession, for FTP, FTPS and SFTP. Each operation is
 * a Request: start() configures and launches it, and pump() or wait() drives it until finish()
 * runs its after, then or instead hooks. Each begin* method only starts the work, and its blocking
 * twin waits for it. Only one Request is in flight at a time (request_), and a then or instead
 * hook may start a follow-up, which keeps pump() reporting Running. cwd_ is tracked here, not on
 * the server, and connection options are set again before every request.
 */
#include "core/ftp/cftp.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <limits>

#include "core/formats/cp932.h"
#include "core/ftp/curl_session.h"
#include "core/ftp/failure_messages.h"
#include "core/ftp/server_certificate.h"

namespace {

// A blocking operation sleeps in slices of this length; network activity
// wakes it up earlier.
constexpr int kWaitSliceMs = 1000;

// Used by the operations that need a finished login, that is connected_ set.
const QString kNotActive = QStringLiteral("This connection is not active.");

// libcurl read callback for uploads: size * count is the room libcurl offers, and the return value
// is the number of bytes copied. 0 at end of file ends the upload, and a read error aborts the
// transfer.
size_t readFromFile(char* buffer, size_t size, size_t count, void* file) {
    const qint64 n = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Only absolute seeks are served, which libcurl uses for a resume offset or a rewind. CANTSEEK
// lets libcurl work around the seek in its own way, while FAIL stops the transfer.
int seekInFile(void* file, curl_off_t offset, int origin) {
    if (origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    return static_cast<QFile*>(file)->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// Returning fewer bytes than offered, here 0 on a write error, makes libcurl end the download with
// a write error.
size_t writeToFile(char* data, size_t size, size_t count, void* file) {
    const qint64 n = static_cast<QSaveFile*>(file)->write(data, static_cast<qint64>(size * count));
    return n < 0 ? 0 : static_cast<size_t>(n);
}

// Always reports every byte as taken, so a download into memory never stops itself.
size_t writeToBuffer(char* data, size_t size, size_t count, void* buffer) {
    static_cast<QByteArray*>(buffer)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// The buffer must outlive the transfer. Callers pass Request::received, which lives as long as
// request_ holds the Request.
void receiveInto(CURL* h, QByteArray* buffer) {
    curlApi()->easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToBuffer);
    curlApi()->easy_setopt(h, CURLOPT_WRITEDATA, buffer);
}

// A request that transfers nothing: a login, or commands alone.
void askNoBody(CURL* h) {
    curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
}

// Replies that say the server does not know a command.
bool commandUnknown(long replyCode) {
    // FTP's "unrecognized" (500), "not implemented" (502) and "not implemented for that parameter"
    // (504).
    return replyCode == 500 || replyCode == 502 || replyCode == 504;
}

// libcurl's largest upload buffer.
constexpr long kSftpUploadBuffer = 2L << 20;

// SFTP has no empty URL path for the login folder; "/~/" is the home folder.
const QByteArray kSftpHome = "/~/";

// C0 controls and DEL: "a\r\nDELE b" holds CR and LF and is refused.
bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}  // namespace

// One request in flight: what must stay alive while libcurl works on it, and
// what to do once it has succeeded.
struct CFTP::Request {
    QString function;  // `errorFunction` when the request fails
    // Raw command lines for CURLOPT_QUOTE. libcurl reads them during the transfer, so the Request
    // owns them and frees them when destroyed.
    curl_slist* quote = nullptr;
    // The upload's source, which readFromFile and seekInFile read through the raw pointer given to
    // libcurl.
    std::unique_ptr<QFile> source;
    // The download's destination. It is committed only by the then hook.
    std::unique_ptr<QSaveFile> target;
    // Body bytes of a listing or fetch. Hooks and options hold a pointer to this member, so the
    // Request must not be copied.
    QByteArray received;
    // Runs after success and may start a follow-up request. False on
    // failure, with the error texts set.
    std::function<bool()> then;
    // Runs after a failure; true when it started a request in its place.
    std::function<bool(long replyCode)> instead;
    // Runs after the request, whatever its outcome.
    std::function<void()> after;

    explicit Request(QString f) : function(std::move(f)) {}
    ~Request() {
        if (quote != nullptr) curlApi()->slist_free_all(quote);
    }
};

// settings_ is the template that each connect copies into connection_.
CFTP::CFTP(const FtpSettings& settings) : settings_(settings) {}

CFTP::~CFTP() {
    closeInet();
}

// Any earlier session is closed first, so a second call drops the old connection. Proxy and user
// agent are applied on every request. If the session cannot start, session_ stays empty and every
// begin* then refuses.
bool CFTP::openInet(const QString& proxy, const QString& uAgent) {
    closeInet();
    proxy_ = proxy;
    uAgent_ = uAgent;
    auto session = std::make_unique<CurlSession>();
    if (!session->valid()) return failWithCode(CURLE_FAILED_INIT, QStringLiteral("InternetOpen"));
    session_ = std::move(session);
    return true;
}

void CFTP::closeInet() {
    disconnect();
    session_.reset();
}

bool CFTP::connect(const QString& serverURL, const QString& userName, const QString& passwd) {
    return beginConnect(serverURL, userName, passwd) && wait();
}

// serverURL_ is stored before any check, so even a refused attempt changes what beginChangeDir
// strips. It returns false without an error text when there is no session, a login already holds,
// or a request is running.
bool CFTP::beginConnect(const QString& serverURL, const QString& userName, const QString& passwd) {
    serverURL_ = serverURL;
    if (!session_ || connected_ || request_) return false;
    if (serverURL.isEmpty())
        return fail(QStringLiteral("Please specify a server name."), QStringLiteral("connect"));
    const QString function = QStringLiteral("InternetConnect");
    const std::optional<ServerAddress> address = parseServerAddress(serverURL);
    if (!address)
        return fail(QStringLiteral("Invalid server name: %1").arg(serverURL.simplified()), function);
    // Each connect starts from the stored settings, dropping the TLS and passive overrides a
    // previous beginOpen made.
    connection_ = settings_;
    target_ = PublishTarget{};
    target_.host = address->host;
    target_.port = address->port;
    address_ = *address;
    // The login bytes must be ready before the login starts, because applyConnectionOptions sends
    // userBytes_ and passwdBytes_ with every request.
    return takeLogin(userName, passwd, function) && beginLogin(function);
}

bool CFTP::beginOpen(const PublishTarget& target) {
    serverURL_ = target.host;
    // Same silent refusals as beginConnect.
    if (!session_ || connected_ || request_) return false;
    if (target.host.isEmpty())
        return fail(QStringLiteral("Please specify a server name."), QStringLiteral("connect"));
    const QString function = QStringLiteral("InternetConnect");
    // The host alone: a port or anything else in it would change the URL.
    const std::optional<ServerAddress> address = parseServerAddress(target.host);
    // A host with its own port is refused, as is a target port outside 0..65535.
    if (!address || address->port != 0 || target.port < 0 || target.port > 65535)
        return fail(QStringLiteral("Invalid server name: %1").arg(target.host.simplified()), function);
    connection_ = settings_;
    // The target, not the settings, decides on TLS and the transfer mode.
    connection_.tls = target.protocol == RemoteProtocol::Ftps ? FtpTls::Required : FtpTls::Off;
    connection_.passive = target.passive;
    target_ = target;
    address_ = {address->host, target.port};
    return takeLogin(target.userName, target.password, function) && beginLogin(function);
}

// Both names are encoded with connection_'s encoding, which the caller has just set. A control
// character in either makes the pair unsendable.
bool CFTP::takeLogin(const QString& userName, const QString& passwd, const QString& function) {
    const std::optional<QByteArray> user = encodeRemote(userName);
    const std::optional<QByteArray> passwdBytes = encodeRemote(passwd);
    // The message never quotes the password.
    if (!user || !passwdBytes)
        return fail(QStringLiteral("The user name or password cannot be sent."), function);
    userBytes_ = *user;
    passwdBytes_ = *passwdBytes;
    return true;
}

// cwd_, the MLSD refusal and the host-key state belong to the previous server, so they are reset
// before each login.
bool CFTP::beginLogin(const QString& function) {
    cwd_ = QStringLiteral("/");
    machineListingRefused_ = false;
    hostKeyCheck_ = SshHostKeyCheck{};
    auto request = std::make_unique<Request>(function);
    // connected_ becomes true only in this hook, that is only after the login request has
    // succeeded.
    request->then = [this] {
        // The login folder; for SFTP, libcurl tells the home folder here.
        char* entry = nullptr;
        if (curlApi()->easy_getinfo(session_->easy(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK &&
            entry != nullptr)
            cwd_ = resolveRemotePath(QStringLiteral("/"), decodeRemote(QByteArray(entry)));
        connected_ = true;
        return true;
    };
    // Logging in without a transfer checks the login now.
    return start(std::move(request), loginPath(), false, &askNoBody);
}

// For FTP an empty URL path means the login folder.
QByteArray CFTP::loginPath() const {
    return target_.protocol == RemoteProtocol::Sftp ? kSftpHome : QByteArray();
}

// Any request in flight is dropped without running its hooks. The session stays, so a later
// connect can reuse it.
void CFTP::disconnect() {
    if (session_) session_->closeConnections();
    request_.reset();
    connected_ = false;
}

bool CFTP::changeDir(const QString& remoteDir) {
    return beginChangeDir(remoteDir) && wait();
}

// The CWD only checks that the folder exists. cwd_ changes in the then hook, so a refused CWD
// leaves it as it was.
bool CFTP::beginChangeDir(const QString& remoteDir) {
    if (remoteDir.isEmpty())
        return fail(QStringLiteral("Please specify the directory to chdir to"), QStringLiteral("changeDir"));
    // A folder written as the server name followed by a path means that path.
    // Only a name that is the server name, or starts with it and a "/", is
    // taken so: a folder that merely contains the name keeps it.
    QString dir = remoteDir;
    // With serverURL_ "example.com", "example.com/pub" becomes "/pub" and "example.com" becomes
    // "", then "/". "example.com.old/x" is kept whole.
    if (remoteDir == serverURL_ || remoteDir.startsWith(serverURL_ + QLatin1Char('/')))
        dir = remoteDir.mid(serverURL_.size());
    if (dir.isEmpty()) dir = QStringLiteral("/");
    const QString target = resolveRemotePath(cwd_, dir);
    const QString function = QStringLiteral("FtpSetCurrentDirectory");
    if (!requireConnection(function)) return false;
    const std::optional<QByteArray> path = remoteName(target, function);
    // The CWD runs as a quoted command on a bodyless request for the login folder, so a refusal
    // fails the whole request.
    if (!path || !beginQuoteLines({"CWD " + *path}, std::make_unique<Request>(function), QByteArray(), false,
                                  &askNoBody))
        return false;
    // The request is already running, but its then hook runs only in finish() during a later pump,
    // so setting it now is in time.
    request_->then = [this, target] {
        cwd_ = target;
        return true;
    };
    return true;
}

bool CFTP::makeDir(const QString& remotePath) {
    return beginMakeDir(remotePath) && wait();
}

bool CFTP::beginMakeDir(const QString& remotePath) {
    return beginCommand(RemoteCommand::Kind::MakeFolder, resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FtpCreateDirectory"));
}

bool CFTP::removeDir(const QString& remotePath) {
    return beginCommand(RemoteCommand::Kind::RemoveFolder, resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FtpRemoveDirectory")) &&
           wait();
}

bool CFTP::deleteFile(const QString& remotePath) {
    return beginCommand(RemoteCommand::Kind::DeleteFile, resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FTPDeleteFile")) &&
           wait();
}

// Wraps one command for the batch path, keeping the caller's function name for the error text.
bool CFTP::beginCommand(RemoteCommand::Kind kind, const QString& remotePath, const QString& function) {
    RemoteCommand command;
    command.kind = kind;
    command.path = remotePath;
    return beginCommandsAs({command}, function);
}

bool CFTP::beginCommands(const QList<RemoteCommand>& commands) {
    return beginCommandsAs(commands, QStringLiteral("FtpCommand"));
}

// The commands ride on a bodyless request for the login path, so nothing is transferred besides
// them.
bool CFTP::beginCommandsAs(const QList<RemoteCommand>& commands, const QString& function) {
    return requireConnection(function) &&
           beginQuoted(commands, std::make_unique<Request>(function), loginPath(), false, &askNoBody);
}

// The whole batch is converted before anything starts: one unsendable name refuses all of it, with
// remoteName's message already set.
bool CFTP::beginQuoted(const QList<RemoteCommand>& commands, std::unique_ptr<Request> request,
                       const QByteArray& path, bool folder, const std::function<void(CURL*)>& options) {
    QList<QByteArray> lines;
    // Names that cannot be sent are refused with their own message.
    const auto encode = [this, &request](const QString& text) { return remoteName(text, request->function); };
    for (const RemoteCommand& command : commands) {
        const std::optional<QList<QByteArray>> converted = commandLines(target_.protocol, command, encode);
        if (!converted) return false;
        lines += *converted;
    }
    return beginQuoteLines(lines, std::move(request), path, folder, options);
}

bool CFTP::beginQuoteLines(const QList<QByteArray>& lines, std::unique_ptr<Request> request,
                           const QByteArray& path, bool folder, const std::function<void(CURL*)>& options) {
    // The commands run on the login connection before anything else; their
    // paths are absolute, so it does not matter where the server stands.
    for (const QByteArray& line : lines)
        request->quote = curlApi()->slist_append(request->quote, line.constData());
    // The raw list pointer is taken before the Request moves into start(). The list stays owned by
    // the Request and valid while request_ holds it.
    curl_slist* quote = request->quote;
    return start(std::move(request), path, folder, [quote, options](CURL* h) {
        if (options) options(h);
        if (quote != nullptr) curlApi()->easy_setopt(h, CURLOPT_QUOTE, quote);
    });
}

bool CFTP::putFile(const QString& localPath, const QString& remoteDir, const QString& remoteFileName,
                   int transType) {
    return beginPutFile(localPath, remoteDir, remoteFileName, transType) && wait();
}

// The local file is checked before any network work. With a folder, the CWD's hook first updates
// cwd_ and then starts the upload, so the file name resolves against the new folder.
bool CFTP::beginPutFile(const QString& localPath, const QString& remoteDir, const QString& remoteFileName,
                        int transType) {
    const QString function = QStringLiteral("putFile");
    if (!connected_) return fail(kNotActive, function);
    if (!QFileInfo(localPath).isFile()) return fail(QStringLiteral("Local file not found"), function);
    if (remoteDir.isEmpty()) return beginUpload(localPath, remoteFileName, transType);
    if (!beginChangeDir(remoteDir)) return false;
    // If beginUpload fails, the hook returns false and pump reports Failed. If it succeeds,
    // request_ holds the upload and pump keeps reporting Running.
    request_->then = [this, enter = request_->then, localPath, remoteFileName, transType] {
        return enter() && beginUpload(localPath, remoteFileName, transType);
    };
    return true;
}

bool CFTP::beginUpload(const QString& localPath, const QString& remoteFileName, int transType) {
    return beginSendAs({}, localPath, 0, resolveRemotePath(cwd_, remoteFileName), transType,
                       QStringLiteral("FtpPutFile"));
}

// Transfer type 2 is not 1, so the upload is binary.
bool CFTP::beginSend(const QList<RemoteCommand>& commands, const QString& localPath, qint64 offset,
                     const QString& path) {
    const QString function = QStringLiteral("FtpPutFile");
    return requireConnection(function) && beginSendAs(commands, localPath, offset, path, 2, function);
}

// The file is opened before the request starts, so a missing or locked file fails without
// contacting the server.
bool CFTP::beginSendAs(const QList<RemoteCommand>& commands, const QString& localPath, qint64 offset,
                       const QString& path, int transType, const QString& function) {
    const std::optional<QByteArray> bytes = remoteName(path, function);
    if (!bytes) return false;
    auto request = std::make_unique<Request>(function);
    request->source = std::make_unique<QFile>(localPath);
    QFile* source = request->source.get();
    if (!source->open(QIODevice::ReadOnly)) {
        (void)fail(source->errorString(), function);
        // Overrides fail()'s CURLE_FAILED_INIT, so the stored code reports a read error.
        lastCode_ = CURLE_READ_ERROR;
        return false;
    }
    // The quoted commands run before the upload on the same connection.
    return beginQuoted(commands, std::move(request), *bytes, false, [source, offset, transType](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curlApi()->easy_setopt(h, CURLOPT_READFUNCTION, &readFromFile);
        curlApi()->easy_setopt(h, CURLOPT_READDATA, source);
        curlApi()->easy_setopt(h, CURLOPT_SEEKFUNCTION, &seekInFile);
        curlApi()->easy_setopt(h, CURLOPT_SEEKDATA, source);
        curlApi()->easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source->size()));
        // libcurl skips that much of the file and appends the rest.
        curlApi()->easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
        // Type 1 asks for an ASCII transfer; any other value is binary.
        curlApi()->easy_setopt(h, CURLOPT_TRANSFERTEXT, transType == 1 ? 1L : 0L);
    });
}

// MLSD is used only when the protocol prefers it and this server has not refused it since the
// login.
bool CFTP::beginList(const QString& path) {
    const bool machine =
        preferredListing(target_.protocol) == ListingStyle::Machine && !machineListingRefused_;
    return beginListAs(path, machine ? ListingStyle::Machine : ListingStyle::Long);
}

// The path is encoded as given, not resolved against cwd_.
bool CFTP::beginListAs(const QString& path, ListingStyle style) {
    const QString function = QStringLiteral("FtpFindFirstFile");
    const std::optional<QByteArray> bytes = connectedPath(path, function);
    if (!bytes) return false;
    auto request = std::make_unique<Request>(function);
    QByteArray* received = &request->received;
    request->then = [this, received, style] {
        const NameDecoder decode = [this](const QByteArray& name) { return decodeRemote(name); };
        listing_ = style == ListingStyle::Machine ? parseMachineListing(*received, decode)
                                                  : parseLongListing(*received, decode);
        // LIST of a file lists the file; MLSD and SFTP refuse to.
        listingOfFolder_ = style == ListingStyle::Machine || target_.protocol == RemoteProtocol::Sftp;
        return true;
    };
    // A server that does not know MLSD is asked for LIST, now and later.
    if (style == ListingStyle::Machine)
        request->instead = [this, path](long replyCode) {
            // Any other failure, such as a 550 for a missing folder, stays a failure.
            if (!commandUnknown(replyCode)) return false;
            machineListingRefused_ = true;
            // The LIST request replaces the failed one, so finish() returns true and pump keeps
            // reporting Running.
            return beginListAs(path, ListingStyle::Long);
        };
    return start(std::move(request), *bytes, true, [received, style](CURL* h) {
        receiveInto(h, received);
        // Replaces the command libcurl would send for a folder URL with MLSD.
        if (style == ListingStyle::Machine) curlApi()->easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MLSD");
    });
}

// remoteTime_ is cleared before the start, so a failed request leaves it invalid. libcurl reports
// -1 when the server gave no time.
bool CFTP::beginFileTime(const QString& path) {
    const QString function = QStringLiteral("FtpGetFileTime");
    const std::optional<QByteArray> bytes = connectedPath(path, function);
    if (!bytes) return false;
    auto request = std::make_unique<Request>(function);
    request->then = [this] {
        curl_off_t seconds = -1;
        curlApi()->easy_getinfo(session_->easy(), CURLINFO_FILETIME_T, &seconds);
        remoteTime_ = seconds >= 0 ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
        return true;
    };
    remoteTime_ = QDateTime();
    return start(std::move(request), *bytes, false, [](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
        curlApi()->easy_setopt(h, CURLOPT_FILETIME, 1L);
    });
}

// Loads the remote file into memory from `offset` on. Offset 100 skips the first 100 bytes.
// fetched_ changes only on success.
bool CFTP::beginFetch(const QString& path, qint64 offset) {
    const QString function = QStringLiteral("FtpGetFile");
    const std::optional<QByteArray> bytes = connectedPath(path, function);
    if (!bytes) return false;
    auto request = std::make_unique<Request>(function);
    QByteArray* received = &request->received;
    request->then = [this, received] {
        fetched_ = *received;
        return true;
    };
    return start(std::move(request), *bytes, false, [received, offset](CURL* h) {
        receiveInto(h, received);
        curlApi()->easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    });
}

// Needs no login. It opens an unverified anonymous connection only to read the server's
// certificate. The after hook runs on failure too, so the certificate is caught even when the
// anonymous login is refused.
bool CFTP::beginCertificateProbe() {
    const QString function = QStringLiteral("InternetConnect");
    if (!session_ || request_) return false;
    probedCertificate_.clear();
    // The probe's connection must not carry a later request.
    session_->closeConnections();
    auto request = std::make_unique<Request>(function);
    request->after = [this] {
        curl_certinfo* info = nullptr;
        if (curlApi()->easy_getinfo(session_->easy(), CURLINFO_CERTINFO, &info) == CURLE_OK)
            probedCertificate_ = serverCertificate(info);
        session_->closeConnections();
    };
    return start(std::move(request), QByteArray(), false, [](CURL* h) {
        // No name or password of the author's: libcurl logs in anonymously,
        // after the handshake has shown the certificate.
        curlApi()->easy_setopt(h, CURLOPT_USERNAME, nullptr);
        curlApi()->easy_setopt(h, CURLOPT_PASSWORD, nullptr);
        // Without verification an untrusted certificate cannot end the handshake before it is
        // read. Clearing CAINFO_BLOB drops a trusted certificate set by applyTlsOptions.
        curlApi()->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
        curlApi()->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        curlApi()->easy_setopt(h, CURLOPT_CAINFO_BLOB, nullptr);
        curlApi()->easy_setopt(h, CURLOPT_CERTINFO, 1L);
        curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
    });
}

bool CFTP::getFile(const QString& remoteDir, const QString& remoteFileName, const QString& localPath,
                   int transType) {
    return beginGetFile(remoteDir, remoteFileName, localPath, transType) && wait();
}

// Same chaining as beginPutFile, through a CWD first when a folder is given.
bool CFTP::beginGetFile(const QString& remoteDir, const QString& remoteFileName, const QString& localPath,
                        int transType) {
    if (!connected_) return fail(kNotActive, QStringLiteral("getFile"));
    if (remoteDir.isEmpty()) return beginDownload(remoteFileName, localPath, transType);
    if (!beginChangeDir(remoteDir)) return false;
    request_->then = [this, enter = request_->then, remoteFileName, localPath, transType] {
        return enter() && beginDownload(remoteFileName, localPath, transType);
    };
    return true;
}

bool CFTP::beginDownload(const QString& remoteFileName, const QString& localPath, int transType) {
    const QString function = QStringLiteral("FtpGetFile");
    const std::optional<QByteArray> path = remoteName(resolveRemotePath(cwd_, remoteFileName), function);
    if (!path) return false;
    auto request = std::make_unique<Request>(function);
    // The local file is replaced only once the whole download has arrived.
    request->target = std::make_unique<QSaveFile>(localPath);
    QSaveFile* target = request->target.get();
    // A local file that cannot be opened fails before any network work.
    if (!target->open(QIODevice::WriteOnly)) return fail(target->errorString(), function);
    request->then = [this, target, function] {
        // If the request fails or is dropped, the QSaveFile is destroyed uncommitted and the
        // existing local file is left unchanged.
        return target->commit() || fail(target->errorString(), function);
    };
    return start(std::move(request), *path, false, [target, transType](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToFile);
        curlApi()->easy_setopt(h, CURLOPT_WRITEDATA, target);
        curlApi()->easy_setopt(h, CURLOPT_TRANSFERTEXT, transType == 1 ? 1L : 0L);
    });
}

// Blocking. It returns -1 on every failure, with the error texts set.
std::int32_t CFTP::getFileSize(const QString& remotePath) {
    const QString function = QStringLiteral("FTPOpenFile");
    if (!requireConnection(function)) return -1;
    const std::optional<QByteArray> path = remoteName(resolveRemotePath(cwd_, remotePath), function);
    if (!path) return -1;
    // With the modification time asked for too, a missing file fails at once
    // instead of reporting an unknown size.
    const bool started = start(std::make_unique<Request>(function), *path, false, [](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
        curlApi()->easy_setopt(h, CURLOPT_FILETIME, 1L);
    });
    if (!started || !wait()) return -1;
    curl_off_t size = -1;
    // libcurl reports -1 when the size is unknown.
    curlApi()->easy_getinfo(session_->easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    if (size < 0) {
        (void)fail(QStringLiteral("The server did not report the size."), function);
        return -1;
    }
    // 2 GiB and more would turn negative in the signed 32-bit result.
    if (size > std::numeric_limits<std::int32_t>::max()) {
        (void)fail(QStringLiteral("Type 'Long' will not do with this file(too big)."),
                   QStringLiteral("getFileSize"));
        return -1;
    }
    // For example, 3000000000 exceeds 2147483647 and fails above; 1048576 is returned as is.
    return static_cast<std::int32_t>(size);
}

// The reply is decoded in the connection's encoding, and trailing controls such as CR LF are
// dropped.
QString CFTP::lastResponse() const {
    if (!session_) return QString();
    return trimTrailingControls(decodeRemote(session_->lastReplyLine()));
}

// nullopt from the session means the transfer is still going. After finish(), a present request_
// means a hook started a follow-up. With no request, as after abort(), the result is Failed.
CFTP::Progress CFTP::pump(int waitMs) {
    if (!request_) return Progress::Failed;
    const std::optional<CURLcode> code = session_->pump(waitMs);
    if (!code) return Progress::Running;
    if (!finish(*code)) return Progress::Failed;
    return request_ ? Progress::Running : Progress::Succeeded;
}

// Has no timeout of its own: it ends only when libcurl's timeouts or the session's idle limit end
// the transfer.
bool CFTP::wait() {
    for (;;) {
        switch (pump(kWaitSliceMs)) {
            case Progress::Running:
                continue;
            case Progress::Succeeded:
                return true;
            case Progress::Failed:
                return false;
        }
    }
}

// Connection options come first, then the URL, then the request's own options, so the request can
// override them, as the probe does with the user name.
bool CFTP::start(std::unique_ptr<Request> request, const QByteArray& path, bool folder,
                 const std::function<void(CURL*)>& options) {
    // The running request is kept; only the error texts change.
    if (request_) return fail(QStringLiteral("Another operation is still running."), request->function);
    applyConnectionOptions();
    CURL* h = session_->easy();
    curlApi()->easy_setopt(h, CURLOPT_URL, protocolUrl(target_.protocol, address_, path, folder).constData());
    options(h);
    const QString function = request->function;
    // The request is installed before the transfer starts and dropped again if the transfer cannot
    // start.
    request_ = std::move(request);
    const CURLcode code = session_->start();
    if (code == CURLE_OK) return true;
    request_.reset();
    return failWithCode(code, function);
}

// request_ is emptied first so a hook can call start() without hitting "another operation". The
// reply code is read before the after hook, which may close the connection.
bool CFTP::finish(CURLcode code) {
    const std::unique_ptr<Request> done = std::move(request_);
    long replyCode = 0;
    curlApi()->easy_getinfo(session_->easy(), CURLINFO_RESPONSE_CODE, &replyCode);
    if (done->after) done->after();
    if (code == CURLE_OK) return !done->then || done->then();
    // True means a replacement request is now running.
    if (done->instead && done->instead(replyCode)) return true;
    return failWithCode(code, done->function, replyCode);
}

// Always returns false, so callers can write `return fail(...)`. CURLE_FAILED_INIT with reply 0
// marks a failure found before libcurl ran.
bool CFTP::fail(const QString& text, const QString& function) {
    errorText = text;
    errorFunction = function;
    lastCode_ = CURLE_FAILED_INIT;
    lastReplyCode_ = 0;
    lastDetail_ = text;
    return false;
}

// The message comes from the session, else from libcurl if it loaded, else from the load error.
// errorText reads "code : message", and lastDetail_ adds the server's last reply unless the
// message already contains it.
bool CFTP::failWithCode(CURLcode code, const QString& function, long replyCode) {
    const QString message = session_    ? session_->errorMessage(code)
                            : curlApi() ? QString::fromUtf8(curlApi()->easy_strerror(code))
                                        : curlLoadError();
    (void)fail(QStringLiteral("%1 : %2").arg(int(code)).arg(message), function);
    lastCode_ = code;
    lastReplyCode_ = replyCode;
    const QString reply = lastResponse();
    lastDetail_ =
        reply.isEmpty() || message.contains(reply) ? message : message + QStringLiteral(" / ") + reply;
    return false;
}

qint64 CFTP::bytesSent() const {
    return session_ ? session_->bytesSent() : 0;
}

// The request is dropped without its hooks, so a download's QSaveFile is never committed.
void CFTP::abort() {
    if (session_) session_->abort();
    request_.reset();
}

bool CFTP::notFound() const {
    // FTP answers 550 for a missing path as for a refused one, and MLSD 501
    // for a path that is no folder.
    return lastCode_ == CURLE_REMOTE_FILE_NOT_FOUND ||
           ((lastReplyCode_ == 550 || lastReplyCode_ == 501) &&
            failureKind(lastCode_, lastReplyCode_, lastDetail_) != TransferFailure::Kind::PermissionDenied);
}

// For an unknown host or a refused connection the server is named instead: "example.com:2121", or
// just the host when the port is 0.
TransferFailure CFTP::failure(const QString& subject) const {
    TransferFailure::Kind kind = failureKind(lastCode_, lastReplyCode_, lastDetail_);
    QString named = subject;
    if (kind == TransferFailure::Kind::HostNotFound || kind == TransferFailure::Kind::ConnectionRefused)
        named =
            target_.port != 0 ? QStringLiteral("%1:%2").arg(target_.host).arg(target_.port) : target_.host;
    if (kind == TransferFailure::Kind::CertificateUntrusted && target_.protocol == RemoteProtocol::Sftp) {
        // For SFTP the check that failed is the host key's.
        named = hostKeyCheck_.fingerprint;
        kind = hostKeyCheck_.verdict == SshHostKeyCheck::Verdict::Changed
                   ? TransferFailure::Kind::HostKeyChanged
               : hostKeyCheck_.verdict == SshHostKeyCheck::Verdict::Unknown
                   ? TransferFailure::Kind::HostKeyUnknown
                   : TransferFailure::Kind::Other;
    }
    return transferFailure(kind, named, lastDetail_);
}

bool CFTP::requireConnection(const QString& function) {
    return connected_ || fail(kNotActive, function);
}

// Encodes the path as given, without resolving it against cwd_.
std::optional<QByteArray> CFTP::connectedPath(const QString& path, const QString& function) {
    if (!requireConnection(function)) return std::nullopt;
    return remoteName(path, function);
}

std::optional<QByteArray> CFTP::encodeRemote(const QString& text) const {
    // A line break would end an FTP command early and start another.
    if (hasControlCharacter(text)) return std::nullopt;
    if (connection_.encoding == FtpNameEncoding::Utf8) return text.toUtf8();
    return cp932::encode(text);
}

// Tells apart the two reasons encodeRemote refuses, so the message names either the control
// character or the first character that cannot be written in CP932.
std::optional<QByteArray> CFTP::remoteName(const QString& absolutePath, const QString& function) {
    std::optional<QByteArray> bytes = encodeRemote(absolutePath);
    if (bytes) return bytes;
    if (hasControlCharacter(absolutePath))
        (void)fail(QStringLiteral("The name holds a control character: %1").arg(absolutePath.simplified()),
                   function);
    else
        (void)fail(QStringLiteral("The name cannot be written in CP932: %1")
                       .arg(cp932::firstUnencodable(absolutePath)),
                   function);
    return std::nullopt;
}

QString CFTP::decodeRemote(const QByteArray& bytes) const {
    return connection_.encoding == FtpNameEncoding::Utf8 ? QString::fromUtf8(bytes) : cp932::decode(bytes);
}

// Runs before every request, so changes to the proxy, login or settings apply from the next
// request on.
void CFTP::applyConnectionOptions() {
    session_->prepare();
    CURL* h = session_->easy();
    curlApi()->easy_setopt(h, CURLOPT_PROTOCOLS_STR, curlProtocolName(target_.protocol));
    curlApi()->easy_setopt(h, CURLOPT_USERNAME, userBytes_.constData());
    curlApi()->easy_setopt(h, CURLOPT_PASSWORD, passwdBytes_.constData());
    // An empty proxy also keeps libcurl from taking one from the environment.
    curlApi()->easy_setopt(h, CURLOPT_PROXY, proxy_.toUtf8().constData());
    if (!proxy_.isEmpty()) {
        curlApi()->easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curlApi()->easy_setopt(h, CURLOPT_USERAGENT, uAgent_.toUtf8().constData());
    }
    // The idle seconds drive the reply timeout, the accept timeout in milliseconds and the
    // low-speed abort: under 1 byte/s for `idle` seconds stops the transfer. With 30 the accept
    // timeout is 30000 ms.
    const long idle = connection_.idleTimeoutSeconds;
    if (target_.protocol == RemoteProtocol::Sftp) {
        applySshOptions(h, target_, hostKeyCheck_);
        // SFTP keeps as many writes in flight as one upload buffer holds;
        // with libcurl's 64 KB a distant server would be waited on after
        // every two packets.
        curlApi()->easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, kSftpUploadBuffer);
    } else {
        // Every path is sent absolute, so libcurl never walks folders.
        curlApi()->easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        // Active mode: the server connects back to the address of the control connection.
        curlApi()->easy_setopt(h, CURLOPT_FTPPORT, connection_.passive ? nullptr : "-");
        const long tls[] = {CURLUSESSL_NONE, CURLUSESSL_TRY, CURLUSESSL_ALL};
        // The array is indexed by the FtpTls value in connection_.
        curlApi()->easy_setopt(h, CURLOPT_USE_SSL, tls[static_cast<int>(connection_.tls)]);
        applyTlsOptions(h);
        curlApi()->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, idle);
        curlApi()->easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, idle * 1000L);
    }
    curlApi()->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connection_.connectTimeoutSeconds) * 1000L);
    curlApi()->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curlApi()->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
    // The larger of the two limits: idle 30 and connect 60 give 60.
    session_->setIdleLimit(std::max(connection_.idleTimeoutSeconds, connection_.connectTimeoutSeconds));
}

// Without a trusted certificate, libcurl's usual verification is left in place. With one, that
// certificate becomes the CA, and CURL_BLOB_COPY lets libcurl keep its own copy, so the stack blob
// may go.
void CFTP::applyTlsOptions(CURL* h) {
    if (target_.trustedCertificate.isEmpty()) return;
    // The certificate the author trusted for this server vouches for itself;
    // it was trusted for this server, whatever name it carries.
    curl_blob blob{const_cast<char*>(target_.trustedCertificate.constData()),
                   static_cast<size_t>(target_.trustedCertificate.size()), CURL_BLOB_COPY};
    curlApi()->easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    curlApi()->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
}
