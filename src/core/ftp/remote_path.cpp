#include "core/ftp/remote_path.h"

#include <QStringList>
#include <QUrl>

namespace {

std::optional<int> parsePort(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535 || text.startsWith(QLatin1Char('+'))) return std::nullopt;
    return port;
}

}  // namespace

std::optional<ServerAddress> parseServerAddress(const QString& server) {
    ServerAddress address;
    QString portText;
    if (server.startsWith(QLatin1Char('['))) {
        const qsizetype close = server.indexOf(QLatin1Char(']'));
        if (close < 0) return std::nullopt;
        address.host = server.mid(1, close - 1);
        const QString rest = server.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':'))) return std::nullopt;
        portText = rest.mid(1);
        if (rest == QStringLiteral(":")) return std::nullopt;
    } else if (server.count(QLatin1Char(':')) == 1) {
        address.host = server.section(QLatin1Char(':'), 0, 0);
        portText = server.section(QLatin1Char(':'), 1);
        if (portText.isEmpty()) return std::nullopt;
    } else {
        address.host = server;
    }
    if (!portText.isEmpty()) {
        const std::optional<int> port = parsePort(portText);
        if (!port) return std::nullopt;
        address.port = *port;
    }
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(address.host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return address;
}

QString resolveRemotePath(const QString& cwd, const QString& name) {
    QStringList parts;
    if (!name.startsWith(QLatin1Char('/'))) parts = cwd.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".")) continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QByteArray remoteUrl(const ServerAddress& server, const QByteArray& path) {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(server.host);
    if (server.port != 0) url.setPort(server.port);
    return url.toEncoded() + '/' + path.toPercentEncoding();
}

QString trimTrailingControls(const QString& text) {
    qsizetype end = text.size();
    const QString trailing = QString(QChar(u'\0')) + QStringLiteral("\r\n \t");
    while (end > 0 && trailing.contains(text.at(end - 1))) --end;
    return text.left(end);
}
