#include "core/ftp/curl_session.h"

#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// How soon to call libcurl again when it has a step pending but nothing to
// wait on (its advice is "soon"; 100 ms at most).
constexpr int kRetryMs = 1;

}  // namespace

CurlSession::CurlSession()
    : api_(curlApi()),
      easy_(api_ ? api_->easy_init() : nullptr),
      multi_(api_ ? api_->multi_init() : nullptr) {}

CurlSession::~CurlSession() {
    if (running_) api_->multi_remove_handle(multi_, easy_);
    if (multi_ != nullptr) api_->multi_cleanup(multi_);
    if (easy_ != nullptr) api_->easy_cleanup(easy_);
}

void CurlSession::prepare() {
    api_->easy_reset(easy_);
    errorBuffer_[0] = '\0';
    api_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    api_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlSession::onHeader);
    api_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    api_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    api_->easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
    api_->easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    api_->easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    api_->easy_setopt(easy_, CURLOPT_SOCKOPTFUNCTION, &CurlSession::onSocketOpened);
    api_->easy_setopt(easy_, CURLOPT_SOCKOPTDATA, this);
    api_->easy_setopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, &CurlSession::onSocketClosed);
    api_->easy_setopt(easy_, CURLOPT_CLOSESOCKETDATA, this);
}

CURLcode CurlSession::start() {
    lastReply_.clear();
    aborting_ = false;
    timedOut_ = false;
    downloaded_ = 0;
    uploaded_ = 0;
    markAlive();
    if (api_->multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    running_ = true;
    return CURLE_OK;
}

std::optional<CURLcode> CurlSession::pump(int waitMs) {
    if (!running_) return CURLE_FAILED_INIT;
    if (idleTooLong()) {
        // libcurl waits on its own between some steps; the watch ends those too.
        timedOut_ = true;
        abort();
        return takeTimeout();
    }
    if (auto result = perform()) return result;
    // Between a passive-mode reply and the start of the data connection
    // libcurl has a step pending but neither a socket to watch nor a timer
    // set: another call starts it, a wait on the multi handle would sleep.
    if (!watchesSockets())
        if (auto result = perform()) return result;
    if (waitMs <= 0) return std::nullopt;
    api_->multi_poll(multi_, nullptr, 0, watchesSockets() ? waitMs : std::min(waitMs, kRetryMs), nullptr);
    return perform();
}

std::optional<CURLcode> CurlSession::perform() {
    int active = 0;
    if (api_->multi_perform(multi_, &active) == CURLM_OK) return takeResult();
    detach();
    return CURLE_FAILED_INIT;
}

std::optional<CURLcode> CurlSession::takeResult() {
    int queued = 0;
    while (CURLMsg* msg = api_->multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
        const CURLcode result = msg->data.result;
        detach();
        if (result == CURLE_ABORTED_BY_CALLBACK && timedOut_) return takeTimeout();
        return result;
    }
    return std::nullopt;
}

CURLcode CurlSession::takeTimeout() {
    std::snprintf(errorBuffer_, sizeof errorBuffer_, "No sign of life from the server for %lld seconds",
                  static_cast<long long>(idleLimitMs_ / 1000));
    return CURLE_OPERATION_TIMEDOUT;
}

void CurlSession::detach() {
    api_->multi_remove_handle(multi_, easy_);
    running_ = false;
}

void CurlSession::abort() {
    if (!running_) return;
    // The connections close with a reset: what the system still holds to
    // send is dropped, and the server stops writing the file at once
    // instead of taking in the rest over seconds, while a later upload may
    // already continue it.
    const linger reset{1, 0};
    for (const curl_socket_t socket : std::as_const(sockets_))
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    // Removing a request that has not ended closes its connection without
    // waiting for the server; callbacks that libcurl makes meanwhile refuse
    // to go on.
    aborting_ = true;
    detach();
}

bool CurlSession::idleTooLong() const {
    return idleLimitMs_ > 0 && lastSign_.elapsed() > idleLimitMs_;
}

bool CurlSession::watchesSockets() const {
    fd_set read;
    fd_set write;
    fd_set except;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&except);
    int maxFd = -1;
    return api_->multi_fdset(multi_, &read, &write, &except, &maxFd) == CURLM_OK && maxFd >= 0;
}

void CurlSession::closeConnections() {
    abort();
    // A multi handle's cached connections close with it.
    api_->multi_cleanup(multi_);
    multi_ = api_->multi_init();
}

QString CurlSession::errorMessage(CURLcode code) const {
    const QString detail = QString::fromUtf8(errorBuffer_).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(api_->easy_strerror(code)) : detail;
}

size_t CurlSession::onHeader(char* data, size_t size, size_t count, void* self) {
    const size_t length = size * count;
    // For FTP these are the server's reply lines; libcurl adds a few
    // header-style lines of its own ("Content-Length: 6"), which never start
    // with a three-digit code.
    const QByteArray line(data, static_cast<qsizetype>(length));
    const bool isReply = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                         std::isdigit(static_cast<unsigned char>(line[1])) &&
                         std::isdigit(static_cast<unsigned char>(line[2]));
    auto* session = static_cast<CurlSession*>(self);
    if (isReply) session->lastReply_ = line;
    session->markAlive();
    return length;
}

int CurlSession::onSocketOpened(void* self, curl_socket_t socket, curlsocktype purpose) {
    // libcurl closes an accepted socket (active FTP's data connection)
    // without telling; it is not kept, so its number is never touched
    // after it may belong to someone else.
    if (purpose != CURLSOCKTYPE_ACCEPT) static_cast<CurlSession*>(self)->sockets_.insert(socket);
    return CURL_SOCKOPT_OK;
}

int CurlSession::onSocketClosed(void* self, curl_socket_t socket) {
    static_cast<CurlSession*>(self)->sockets_.remove(socket);
    return ::close(socket);
}

int CurlSession::onProgress(void* self, curl_off_t /*downloadTotal*/, curl_off_t downloaded,
                            curl_off_t /*uploadTotal*/, curl_off_t uploaded) {
    auto* session = static_cast<CurlSession*>(self);
    if (session->aborting_) return 1;
    if (downloaded != session->downloaded_ || uploaded != session->uploaded_) {
        session->downloaded_ = downloaded;
        session->uploaded_ = uploaded;
        session->markAlive();
    }
    if (!session->idleTooLong()) return 0;
    session->timedOut_ = true;
    return 1;
}
