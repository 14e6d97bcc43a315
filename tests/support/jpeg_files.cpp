/*
 * Makes JPEG test inputs: a solid-colour file, and copies of JPEG bytes whose frame header claims
 * a different picture size than the data holds.
 */
#include "support/jpeg_files.h"

#include <QFile>

QString writeJpeg(const QString& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG", 90);
    return path;
}

QByteArray withFrameSize(const QByteArray& jpeg, int width, int height) {
    QByteArray bytes = jpeg;
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype at = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // Bytes without a complete frame header come back unchanged.
    if (at < 0 || at + 9 > bytes.size()) return bytes;
    // Big-endian: a height of 600 is stored as 0x02, 0x58.
    bytes[at + 5] = static_cast<char>(height >> 8);
    bytes[at + 6] = static_cast<char>(height & 0xFF);
    bytes[at + 7] = static_cast<char>(width >> 8);
    bytes[at + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}
