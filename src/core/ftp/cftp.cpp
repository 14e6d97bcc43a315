#include "core/ftp/cftp.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <limits>

#include "core/formats/cp932.h"
#include "core/ftp/curl_session.h"

namespace {

// A blocking operation sleeps in slices of this length; network activity
// wakes it up earlier.
constexpr int kWaitSliceMs = 1000;

const QString kNotActive = QStringLiteral("This connection is not active.");

size_t readFromFile(char* buffer, size_t size, size_t count, void* file) {
    const qint64 n = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

size_t writeToFile(char* data, size_t size, size_t count, void* file) {
    const qint64 n = static_cast<QSaveFile*>(file)->write(data, static_cast<qint64>(size * count));
    return n < 0 ? 0 : static_cast<size_t>(n);
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}  // namespace

// One request in flight: what must stay alive while libcurl works on it, and
// what to do once it has succeeded.
struct CFTP::Request {
    QString function;  // `errorFunction` when the request fails
    curl_slist* quote = nullptr;
    std::unique_ptr<QFile> source;
    std::unique_ptr<QSaveFile> target;
    // Runs after success and may start a follow-up request. False on
    // failure, with the error texts set.
    std::function<bool()> then;

    explicit Request(QString f) : function(std::move(f)) {}
    ~Request() {
        if (quote != nullptr) curlApi()->slist_free_all(quote);
    }
};

CFTP::CFTP(const FtpSettings& settings) : settings_(settings) {}

CFTP::~CFTP() {
    closeInet();
}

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

bool CFTP::beginConnect(const QString& serverURL, const QString& userName, const QString& passwd) {
    serverURL_ = serverURL;
    if (!session_ || connected_ || request_) return false;
    if (serverURL.isEmpty())
        return fail(QStringLiteral("Please specify a server name."), QStringLiteral("connect"));
    const QString function = QStringLiteral("InternetConnect");
    const std::optional<ServerAddress> address = parseServerAddress(serverURL);
    if (!address)
        return fail(QStringLiteral("Invalid server name: %1").arg(serverURL.simplified()), function);
    connection_ = settings_;
    address_ = *address;
    const std::optional<QByteArray> user = encodeRemote(userName);
    const std::optional<QByteArray> passwdBytes = encodeRemote(passwd);
    // The message never quotes the password.
    if (!user || !passwdBytes)
        return fail(QStringLiteral("The user name or password cannot be sent."), function);
    userBytes_ = *user;
    passwdBytes_ = *passwdBytes;
    cwd_ = QStringLiteral("/");
    auto request = std::make_unique<Request>(function);
    request->then = [this] {
        char* entry = nullptr;
        if (curlApi()->easy_getinfo(session_->easy(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK &&
            entry != nullptr)
            cwd_ = resolveRemotePath(QStringLiteral("/"), decodeRemote(QByteArray(entry)));
        connected_ = true;
        return true;
    };
    // Logging in without a transfer checks the login now.
    return start(std::move(request), QByteArray(),
                 [](CURL* h) { curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L); });
}

void CFTP::disconnect() {
    if (session_) session_->closeConnections();
    request_.reset();
    connected_ = false;
}

bool CFTP::changeDir(const QString& remoteDir) {
    return beginChangeDir(remoteDir) && wait();
}

bool CFTP::beginChangeDir(const QString& remoteDir) {
    if (remoteDir.isEmpty())
        return fail(QStringLiteral("Please specify the directory to chdir to"), QStringLiteral("changeDir"));
    // A folder written as the server name followed by a path means that path.
    // Only a name that is the server name, or starts with it and a "/", is
    // taken so: a folder that merely contains the name keeps it.
    QString dir = remoteDir;
    if (remoteDir == serverURL_ || remoteDir.startsWith(serverURL_ + QLatin1Char('/')))
        dir = remoteDir.mid(serverURL_.size());
    if (dir.isEmpty()) dir = QStringLiteral("/");
    const QString target = resolveRemotePath(cwd_, dir);
    if (!beginCommand(QStringLiteral("CWD "), target, QStringLiteral("FtpSetCurrentDirectory"))) return false;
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
    return beginCommand(QStringLiteral("MKD "), resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FtpCreateDirectory"));
}

bool CFTP::removeDir(const QString& remotePath) {
    return beginCommand(QStringLiteral("RMD "), resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FtpRemoveDirectory")) &&
           wait();
}

bool CFTP::deleteFile(const QString& remotePath) {
    return beginCommand(QStringLiteral("DELE "), resolveRemotePath(cwd_, remotePath),
                        QStringLiteral("FTPDeleteFile")) &&
           wait();
}

bool CFTP::beginCommand(const QString& command, const QString& remotePath, const QString& function) {
    if (!requireConnection(function)) return false;
    const std::optional<QByteArray> path = remoteName(remotePath, function);
    if (!path) return false;
    auto request = std::make_unique<Request>(function);
    // The command runs on the login connection before anything else; the
    // path is absolute, so it does not matter where the server stands.
    request->quote = curlApi()->slist_append(nullptr, (command.toLatin1() + *path).constData());
    curl_slist* quote = request->quote;
    return start(std::move(request), QByteArray(), [quote](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
        curlApi()->easy_setopt(h, CURLOPT_QUOTE, quote);
    });
}

bool CFTP::putFile(const QString& localPath, const QString& remoteDir, const QString& remoteFileName,
                   int transType) {
    return beginPutFile(localPath, remoteDir, remoteFileName, transType) && wait();
}

bool CFTP::beginPutFile(const QString& localPath, const QString& remoteDir, const QString& remoteFileName,
                        int transType) {
    const QString function = QStringLiteral("putFile");
    if (!connected_) return fail(kNotActive, function);
    if (!QFileInfo(localPath).isFile()) return fail(QStringLiteral("Local file not found"), function);
    if (remoteDir.isEmpty()) return beginUpload(localPath, remoteFileName, transType);
    if (!beginChangeDir(remoteDir)) return false;
    request_->then = [this, enter = request_->then, localPath, remoteFileName, transType] {
        return enter() && beginUpload(localPath, remoteFileName, transType);
    };
    return true;
}

bool CFTP::beginUpload(const QString& localPath, const QString& remoteFileName, int transType) {
    const QString function = QStringLiteral("FtpPutFile");
    const std::optional<QByteArray> path = remoteName(resolveRemotePath(cwd_, remoteFileName), function);
    if (!path) return false;
    auto request = std::make_unique<Request>(function);
    request->source = std::make_unique<QFile>(localPath);
    QFile* source = request->source.get();
    if (!source->open(QIODevice::ReadOnly)) return fail(source->errorString(), function);
    return start(std::move(request), *path, [source, transType](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curlApi()->easy_setopt(h, CURLOPT_READFUNCTION, &readFromFile);
        curlApi()->easy_setopt(h, CURLOPT_READDATA, source);
        curlApi()->easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source->size()));
        curlApi()->easy_setopt(h, CURLOPT_TRANSFERTEXT, transType == 1 ? 1L : 0L);
    });
}

bool CFTP::getFile(const QString& remoteDir, const QString& remoteFileName, const QString& localPath,
                   int transType) {
    return beginGetFile(remoteDir, remoteFileName, localPath, transType) && wait();
}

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
    if (!target->open(QIODevice::WriteOnly)) return fail(target->errorString(), function);
    request->then = [this, target, function] {
        return target->commit() || fail(target->errorString(), function);
    };
    return start(std::move(request), *path, [target, transType](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToFile);
        curlApi()->easy_setopt(h, CURLOPT_WRITEDATA, target);
        curlApi()->easy_setopt(h, CURLOPT_TRANSFERTEXT, transType == 1 ? 1L : 0L);
    });
}

std::int32_t CFTP::getFileSize(const QString& remotePath) {
    const QString function = QStringLiteral("FTPOpenFile");
    if (!requireConnection(function)) return -1;
    const std::optional<QByteArray> path = remoteName(resolveRemotePath(cwd_, remotePath), function);
    if (!path) return -1;
    // With the modification time asked for too, a missing file fails at once
    // instead of reporting an unknown size.
    const bool started = start(std::make_unique<Request>(function), *path, [](CURL* h) {
        curlApi()->easy_setopt(h, CURLOPT_NOBODY, 1L);
        curlApi()->easy_setopt(h, CURLOPT_FILETIME, 1L);
    });
    if (!started || !wait()) return -1;
    curl_off_t size = -1;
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
    return static_cast<std::int32_t>(size);
}

QString CFTP::lastResponse() const {
    if (!session_) return QString();
    return trimTrailingControls(decodeRemote(session_->lastReplyLine()));
}

CFTP::Progress CFTP::pump(int waitMs) {
    if (!request_) return Progress::Failed;
    const std::optional<CURLcode> code = session_->pump(waitMs);
    if (!code) return Progress::Running;
    if (!finish(*code)) return Progress::Failed;
    return request_ ? Progress::Running : Progress::Succeeded;
}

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

bool CFTP::start(std::unique_ptr<Request> request, const QByteArray& path,
                 const std::function<void(CURL*)>& options) {
    if (request_) return fail(QStringLiteral("Another operation is still running."), request->function);
    applyConnectionOptions();
    CURL* h = session_->easy();
    curlApi()->easy_setopt(h, CURLOPT_URL, remoteUrl(address_, path).constData());
    options(h);
    const QString function = request->function;
    request_ = std::move(request);
    const CURLcode code = session_->start();
    if (code == CURLE_OK) return true;
    request_.reset();
    return failWithCode(code, function);
}

bool CFTP::finish(CURLcode code) {
    const std::unique_ptr<Request> done = std::move(request_);
    if (code != CURLE_OK) return failWithCode(code, done->function);
    return !done->then || done->then();
}

bool CFTP::fail(const QString& text, const QString& function) {
    errorText = text;
    errorFunction = function;
    return false;
}

bool CFTP::failWithCode(CURLcode code, const QString& function) {
    const QString message = session_    ? session_->errorMessage(code)
                            : curlApi() ? QString::fromUtf8(curlApi()->easy_strerror(code))
                                        : curlLoadError();
    return fail(QStringLiteral("%1 : %2").arg(int(code)).arg(message), function);
}

bool CFTP::requireConnection(const QString& function) {
    return connected_ || fail(kNotActive, function);
}

std::optional<QByteArray> CFTP::encodeRemote(const QString& text) const {
    // A line break would end an FTP command early and start another.
    if (hasControlCharacter(text)) return std::nullopt;
    if (connection_.encoding == FtpNameEncoding::Utf8) return text.toUtf8();
    return cp932::encode(text);
}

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

void CFTP::applyConnectionOptions() {
    session_->prepare();
    CURL* h = session_->easy();
    curlApi()->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curlApi()->easy_setopt(h, CURLOPT_USERNAME, userBytes_.constData());
    curlApi()->easy_setopt(h, CURLOPT_PASSWORD, passwdBytes_.constData());
    // An empty proxy also keeps libcurl from taking one from the environment.
    curlApi()->easy_setopt(h, CURLOPT_PROXY, proxy_.toUtf8().constData());
    if (!proxy_.isEmpty()) {
        curlApi()->easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curlApi()->easy_setopt(h, CURLOPT_USERAGENT, uAgent_.toUtf8().constData());
    }
    // Every path is sent absolute, so libcurl never walks folders.
    curlApi()->easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // Active mode: the server connects back to the address of the control connection.
    curlApi()->easy_setopt(h, CURLOPT_FTPPORT, connection_.passive ? nullptr : "-");
    const long tls[] = {CURLUSESSL_NONE, CURLUSESSL_TRY, CURLUSESSL_ALL};
    curlApi()->easy_setopt(h, CURLOPT_USE_SSL, tls[static_cast<int>(connection_.tls)]);
    const long idle = connection_.idleTimeoutSeconds;
    curlApi()->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connection_.connectTimeoutSeconds) * 1000L);
    curlApi()->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, idle);
    curlApi()->easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, idle * 1000L);
    curlApi()->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curlApi()->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
}
