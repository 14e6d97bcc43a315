#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <optional>

#include "core/ftp/curl_library.h"

// One libcurl easy handle driven through a multi handle of its own. The
// multi handle's connection cache keeps the FTP control connection open
// between requests, and its poll lets a caller wait on the network in
// slices instead of blocking until a request ends.
//
// A request that shows no sign of life (no byte moved, no reply line) for
// the idle limit ends with CURLE_OPERATION_TIMEDOUT. The watch also covers
// the waits libcurl makes inside a call, such as the one for the reply that
// closes an upload, through the progress callback it calls meanwhile.
class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    // False when libcurl could not be loaded or could not create its handles.
    [[nodiscard]] bool valid() const { return easy_ != nullptr && multi_ != nullptr; }

    // The handle to set the next request's options on. `prepare` resets
    // every option and installs the reply and error capture.
    [[nodiscard]] CURL* easy() const { return easy_; }
    void prepare();

    // Starts the prepared request.
    [[nodiscard]] CURLcode start();
    // Drives the running request, waiting on the network for at most
    // `waitMs`. The request's result once it has ended, nothing before.
    [[nodiscard]] std::optional<CURLcode> pump(int waitMs);
    [[nodiscard]] bool running() const { return running_; }

    // How long a request may go without a sign of life; 0: unwatched.
    void setIdleLimit(int seconds) { idleLimitMs_ = qint64(seconds) * 1000; }
    // Ends the running request at once; its connection is dropped without
    // a word to the server. Nothing when no request runs.
    void abort();
    // Bytes the running (or last) request has sent so far.
    [[nodiscard]] qint64 bytesSent() const { return uploaded_; }

    // Closes every cached connection (the FTP session ends with QUIT); a
    // running request is aborted first.
    void closeConnections();

    // The last reply line the server sent during the current request
    // ("226 Transfer complete."), as raw bytes.
    [[nodiscard]] QByteArray lastReplyLine() const { return lastReply_; }
    void forgetReply() { lastReply_.clear(); }
    // libcurl's own description of a failure: its detailed message when it
    // left one, else the generic text of the code.
    [[nodiscard]] QString errorMessage(CURLcode code) const;

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onSocketOpened(void* self, curl_socket_t socket, curlsocktype purpose);
    static int onSocketClosed(void* self, curl_socket_t socket);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);
    [[nodiscard]] bool idleTooLong() const;
    [[nodiscard]] CURLcode takeTimeout();
    void markAlive() { lastSign_.start(); }
    void detach();
    [[nodiscard]] std::optional<CURLcode> perform();
    [[nodiscard]] std::optional<CURLcode> takeResult();
    [[nodiscard]] bool watchesSockets() const;

    const CurlApi* api_ = nullptr;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    bool running_ = false;
    bool aborting_ = false;
    bool timedOut_ = false;
    qint64 idleLimitMs_ = 0;
    QElapsedTimer lastSign_;
    curl_off_t downloaded_ = 0;
    curl_off_t uploaded_ = 0;
    // The sockets libcurl holds open for this session.
    QSet<curl_socket_t> sockets_;
    QByteArray lastReply_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};
