#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// One entry of a remote folder's listing.
struct RemoteEntry {
    enum class Kind { File, Folder, Link, Other };
    QString name;
    Kind kind = Kind::File;
    qint64 size = -1;    // -1: the listing does not tell
    QDateTime modified;  // UTC, to the second; invalid: the listing does not tell it exactly
};

using RemoteListing = std::vector<RemoteEntry>;

// Turns a name's bytes into text, in the connection's name encoding.
using NameDecoder = std::function<QString(const QByteArray&)>;

// An MLSD listing: "type=file;size=5;modify=20240611044516; name" lines.
[[nodiscard]] RemoteListing parseMachineListing(const QByteArray& bytes, const NameDecoder& decode);

// An `ls -l` style listing (FTP LIST, SFTP): "-rw-r--r-- 1 owner group 5
// Jun 11 04:45 name" lines. Sizes and kinds only: the times are local to
// the server and at best to the minute.
[[nodiscard]] RemoteListing parseLongListing(const QByteArray& bytes, const NameDecoder& decode);
