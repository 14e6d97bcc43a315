#include "core/preview/property_reader.h"

#include "core/formats/cp932.h"

#include <QFileInfo>

QString PropertyReader::readPropertyValue(const QString& path, const QString& key, bool rewind) {
    if (!QFileInfo(path).isFile()) {
        if (rewind) close();
        return {};
    }
    if (isOpen() && (rewind || file_.fileName() != path)) close();
    if (!isOpen()) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly)) return {};
    }

    QString value;
    const std::optional<QByteArray> keyBytes = cp932::encode(key);
    if (keyBytes) {
        const bool fromTop = file_.pos() == 0;
        if (!searchToEnd(*keyBytes, value) && !fromTop && file_.seek(0)) (void)searchToEnd(*keyBytes, value);
    }
    if (rewind) close();
    return value;
}

bool PropertyReader::searchToEnd(const QByteArray& key, QString& value) {
    while (!file_.atEnd()) {
        QByteArray line = file_.readLine();
        if (line.isEmpty()) return false;  // a read error ends the search like the end of the file
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (!line.startsWith(key)) continue;
        // "=" (0x3D) is never the second byte of a CP932 character, so the
        // first "=" byte is the first "=" of the text.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        value = cp932::decode(line.mid(equals + 1));
        return true;
    }
    return false;
}
