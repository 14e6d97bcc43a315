#include "core/ftp/curl_session.h"

#include <sys/select.h>

#include <algorithm>
#include <cctype>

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
}

CURLcode CurlSession::start() {
    lastReply_.clear();
    if (api_->multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    running_ = true;
    return CURLE_OK;
}

std::optional<CURLcode> CurlSession::pump(int waitMs) {
    if (!running_) return CURLE_FAILED_INIT;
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
    api_->multi_remove_handle(multi_, easy_);
    running_ = false;
    return CURLE_FAILED_INIT;
}

std::optional<CURLcode> CurlSession::takeResult() {
    int queued = 0;
    while (CURLMsg* msg = api_->multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
        const CURLcode result = msg->data.result;
        api_->multi_remove_handle(multi_, easy_);
        running_ = false;
        return result;
    }
    return std::nullopt;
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
    if (running_) {
        api_->multi_remove_handle(multi_, easy_);
        running_ = false;
    }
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
    if (isReply) static_cast<CurlSession*>(self)->lastReply_ = line;
    return length;
}
