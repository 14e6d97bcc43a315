/*
 * Writes a picture as JPEG through a save file, so the target changes only once the last byte is
 * written. The quality is clamped into the caller's variable first, even when the picture turns
 * out to be null.
 */
#include "core/posting/banner_jpeg.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

std::int16_t clampJpegQuality(std::int16_t& quality) {
    quality = std::clamp<std::int16_t>(quality, 0, 100);
    return quality;
}

bool saveSurfaceAsJpeg(const QImage& surface, const QString& path, std::int16_t& quality) {
    clampJpegQuality(quality);
    if (surface.isNull()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    // JPEG has no alpha; a picture with one is flattened onto white.
    QImage opaque(surface.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, surface);
    if (!writer.write(opaque)) return false;
    // Without this commit the save file throws away what was written and any old file stays as it
    // was.
    return file.commit();
}
