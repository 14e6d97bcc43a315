#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/ftp/curl_library.h"

// One libcurl easy handle driven through a multi handle of its own. The
// multi handle's connection cache keeps the FTP control connection open
// between requests, and its poll lets a caller wait on the network in
// slices instead of blocking until a request ends.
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

    // Closes every cached connection (the FTP session ends with QUIT).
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
    [[nodiscard]] std::optional<CURLcode> perform();
    [[nodiscard]] std::optional<CURLcode> takeResult();
    [[nodiscard]] bool watchesSockets() const;

    const CurlApi* api_ = nullptr;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    bool running_ = false;
    QByteArray lastReply_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};
