#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A server given as "host", "host:port", "[v6-address]" or "[v6-address]:port".
struct ServerAddress {
    QString host;
    int port = 0;  // 0: the protocol's default port
};

// Nothing for a name that is not a plain host (blanks, "@", "/" and the like
// would change what the URL addresses).
[[nodiscard]] std::optional<ServerAddress> parseServerAddress(const QString& server);

// `name` taken in the remote folder `cwd`: an absolute path with "." and
// ".." resolved, "/" for the root.
[[nodiscard]] QString resolveRemotePath(const QString& cwd, const QString& name);

// The URL of an absolute remote path given as the bytes the server is to
// receive; empty bytes address the login folder. Every byte of the path is
// percent-encoded, so the path reaches the server verbatim.
[[nodiscard]] QByteArray remoteUrl(const ServerAddress& server, const QByteArray& path);

// `text` without the NUL, CR, LF, blank and tab characters at its end.
[[nodiscard]] QString trimTrailingControls(const QString& text);
