#pragma once

#include <curl/curl.h>

#include <QString>

#include "core/ftp/transfer_failure.h"

// The failure of `kind` with its message for the author. `subject` is what
// the message names: the server for the connection kinds, the file or
// folder for the others, the fingerprint for the two trust kinds.
[[nodiscard]] TransferFailure transferFailure(TransferFailure::Kind kind, const QString& subject = QString(),
                                              const QString& detail = QString());

// What a request's outcome means: libcurl's result, the server's last reply
// code and line (FTP) and libcurl's own text. The two trust kinds are told
// by the caller, who knows what was checked.
[[nodiscard]] TransferFailure::Kind failureKind(CURLcode code, long replyCode, const QString& detail);
