#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ftp/publish_target.h"
#include "core/ftp/remote_path.h"

// What differs between the protocols an upload speaks. Everything else
// (connection, requests, sync) is one engine for all three.

// A command on the remote side, run before a request's transfer. Paths are
// absolute.
struct RemoteCommand {
    // Quit ends the session (FTP); the connection's later close then has
    // nothing to wait for.
    enum class Kind { MakeFolder, Rename, DeleteFile, RemoveFolder, SetTime, Quit };
    Kind kind = Kind::MakeFolder;
    QString path;
    QString to;          // Rename: the new name
    QDateTime modified;  // SetTime: UTC
    // A failure does not stop the request (for commands not every server knows).
    bool mayFail = false;
};

// How a listing of remote folder looks.
enum class ListingStyle { Machine, Long };

// The URL of the absolute remote `path`, given as the bytes the server is to
// receive; `folder` asks for the folder itself (a listing).
[[nodiscard]] QByteArray protocolUrl(RemoteProtocol protocol, const ServerAddress& server,
                                     const QByteArray& path, bool folder);

// The libcurl protocol name the connection is limited to.
[[nodiscard]] const char* curlProtocolName(RemoteProtocol protocol);

// The protocol's own command lines for `command`, with the paths encoded
// by `encode`; nothing when a path cannot be encoded.
[[nodiscard]] std::optional<QList<QByteArray>> commandLines(
    RemoteProtocol protocol, const RemoteCommand& command,
    const std::function<std::optional<QByteArray>(const QString&)>& encode);

// Whether the protocol ends its session with a command of its own (Quit).
[[nodiscard]] bool quitsWithCommand(RemoteProtocol protocol);

// Whether a rename replaces a file of the new name (else it is deleted first).
[[nodiscard]] bool renameReplacesFile(RemoteProtocol protocol);

// The listing the protocol is asked for first: FTP servers are asked for
// MLSD, which tells exact sizes and times; SFTP gives `ls -l` lines.
[[nodiscard]] ListingStyle preferredListing(RemoteProtocol protocol);
