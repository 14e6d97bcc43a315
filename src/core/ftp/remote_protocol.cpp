#include "core/ftp/remote_protocol.h"

#include <QLocale>
#include <QUrl>

namespace {

// An SFTP command argument: quoted, so blanks stay inside it, with the
// quotation mark and the backslash escaped as libcurl reads them.
QByteArray sftpArgument(const QByteArray& path) {
    QByteArray quoted = path;
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray httpDate(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

QList<QByteArray> ftpLines(const RemoteCommand& c, const QByteArray& path, const QByteArray& to) {
    switch (c.kind) {
        case RemoteCommand::Kind::MakeFolder:
            return {"MKD " + path};
        case RemoteCommand::Kind::Rename:
            return {"RNFR " + path, "RNTO " + to};
        case RemoteCommand::Kind::DeleteFile:
            return {"DELE " + path};
        case RemoteCommand::Kind::RemoveFolder:
            return {"RMD " + path};
        case RemoteCommand::Kind::SetTime:
            return {"MFMT " + c.modified.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ' ' +
                    path};
        case RemoteCommand::Kind::Quit:
            return {"QUIT"};
    }
    return {};
}

QList<QByteArray> sftpLines(const RemoteCommand& c, const QByteArray& path, const QByteArray& to) {
    switch (c.kind) {
        case RemoteCommand::Kind::MakeFolder:
            return {"mkdir " + sftpArgument(path)};
        case RemoteCommand::Kind::Rename:
            return {"rename " + sftpArgument(path) + ' ' + sftpArgument(to)};
        case RemoteCommand::Kind::DeleteFile:
            return {"rm " + sftpArgument(path)};
        case RemoteCommand::Kind::RemoveFolder:
            return {"rmdir " + sftpArgument(path)};
        case RemoteCommand::Kind::SetTime:
            return {"mtime " + sftpArgument(httpDate(c.modified)) + ' ' + sftpArgument(path)};
        case RemoteCommand::Kind::Quit:
            return {};
    }
    return {};
}

}  // namespace

QByteArray protocolUrl(RemoteProtocol protocol, const ServerAddress& server, const QByteArray& path,
                       bool folder) {
    QByteArray full = path;
    if (folder && !full.endsWith('/')) full += '/';
    if (protocol != RemoteProtocol::Sftp) return remoteUrl(server, full);
    // SFTP takes the URL's path as it stands: absolute, slashes kept.
    QUrl url;
    url.setScheme(QStringLiteral("sftp"));
    url.setHost(server.host);
    if (server.port != 0) url.setPort(server.port);
    return url.toEncoded() + full.toPercentEncoding("/");
}

const char* curlProtocolName(RemoteProtocol protocol) {
    return protocol == RemoteProtocol::Sftp ? "sftp" : "ftp";
}

std::optional<QList<QByteArray>> commandLines(
    RemoteProtocol protocol, const RemoteCommand& command,
    const std::function<std::optional<QByteArray>(const QString&)>& encode) {
    const std::optional<QByteArray> path = encode(command.path);
    const std::optional<QByteArray> to = command.kind == RemoteCommand::Kind::Rename
                                             ? encode(command.to)
                                             : std::optional<QByteArray>(QByteArray());
    if (!path || !to) return std::nullopt;
    QList<QByteArray> lines =
        protocol == RemoteProtocol::Sftp ? sftpLines(command, *path, *to) : ftpLines(command, *path, *to);
    // libcurl goes on after a failed command that starts with an asterisk.
    if (command.mayFail)
        for (QByteArray& line : lines) line.prepend('*');
    return lines;
}

bool quitsWithCommand(RemoteProtocol protocol) {
    return protocol != RemoteProtocol::Sftp;
}

bool renameReplacesFile(RemoteProtocol protocol) {
    // OpenSSH's SFTP server renames through a hard link, which refuses an
    // existing name.
    return protocol != RemoteProtocol::Sftp;
}

ListingStyle preferredListing(RemoteProtocol protocol) {
    return protocol == RemoteProtocol::Sftp ? ListingStyle::Long : ListingStyle::Machine;
}
