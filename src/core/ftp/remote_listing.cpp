#include "core/ftp/remote_listing.h"

#include <QList>
#include <QRegularExpression>

namespace {

// Names that would lead out of the folder, or are the folder itself, are
// never taken from a server.
bool usableName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QList<QByteArray> lines(const QByteArray& bytes) {
    QList<QByteArray> result;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) result << line;
    }
    return result;
}

RemoteEntry::Kind machineKind(const QByteArray& type) {
    if (type == "file") return RemoteEntry::Kind::File;
    if (type == "dir") return RemoteEntry::Kind::Folder;
    if (type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink"))
        return RemoteEntry::Kind::Link;
    return RemoteEntry::Kind::Other;
}

// "YYYYMMDDHHMMSS[.sss]", UTC. Read by hand: a listing holds one per entry,
// and QDateTime's format parser costs more than the rest of the line.
QDateTime machineTime(const QByteArray& value) {
    if (value.size() < 14) return {};
    int digits[14];
    for (int i = 0; i < 14; ++i) {
        if (value[i] < '0' || value[i] > '9') return {};
        digits[i] = value[i] - '0';
    }
    const auto number = [&digits](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + digits[i];
        return n;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(8, 2), number(10, 2), number(12, 2));
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

RemoteEntry::Kind longKind(char type) {
    switch (type) {
        case '-':
            return RemoteEntry::Kind::File;
        case 'd':
            return RemoteEntry::Kind::Folder;
        case 'l':
            return RemoteEntry::Kind::Link;
        default:
            return RemoteEntry::Kind::Other;
    }
}

}  // namespace

RemoteListing parseMachineListing(const QByteArray& bytes, const NameDecoder& decode) {
    RemoteListing entries;
    for (const QByteArray& line : lines(bytes)) {
        // The facts end at the first blank; the name is everything after it.
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0) continue;
        RemoteEntry entry;
        entry.name = decode(line.mid(blank + 1));
        if (!usableName(entry.name)) continue;
        QByteArray type;
        for (const QByteArray& fact : line.left(blank).split(';')) {
            const qsizetype equals = fact.indexOf('=');
            if (equals <= 0) continue;
            const QByteArray key = fact.left(equals).toLower();
            const QByteArray value = fact.mid(equals + 1);
            if (key == "type") {
                type = value.toLower();
                entry.kind = machineKind(type);
            } else if (key == "size") {
                bool ok = false;
                const qint64 size = value.toLongLong(&ok);
                if (ok && size >= 0) entry.size = size;
            } else if (key == "modify") {
                entry.modified = machineTime(value);
            }
        }
        // "cdir" and "pdir" are the folder itself and its parent.
        if (!type.isEmpty() && type != "cdir" && type != "pdir") entries.push_back(entry);
    }
    return entries;
}

RemoteListing parseLongListing(const QByteArray& bytes, const NameDecoder& decode) {
    // type and permissions, links, owner, [group,] size, date (month, day,
    // time or year), then one blank and the name.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([-dlbcps])\S{9}\S*\s+\d+\s+(?:\S+\s+){1,2}(\d+)\s+\S+\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4}) (.+)$)"));
    RemoteListing entries;
    for (const QByteArray& line : lines(bytes)) {
        // Only the name needs the connection's encoding; the rest is ASCII.
        const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(line));
        if (!m.hasMatch()) continue;
        RemoteEntry entry;
        entry.kind = longKind(m.captured(1).at(0).toLatin1());
        entry.size = m.captured(2).toLongLong();
        QByteArray name = line.mid(m.capturedStart(3));
        if (entry.kind == RemoteEntry::Kind::Link) {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0) name.truncate(arrow);
        }
        entry.name = decode(name);
        if (usableName(entry.name)) entries.push_back(entry);
    }
    return entries;
}
