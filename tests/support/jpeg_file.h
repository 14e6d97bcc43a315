#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

// Writes a real JPEG of the given size and colour, with a mark that makes
// each seed's bytes differ; returns whether it was written.
inline bool writeJpeg(const QString& path, int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 160, 220));
    QPainter painter(&image);
    painter.fillRect(seed % (width / 2 + 1), seed % (height / 2 + 1), width / 3 + 1, height / 3 + 1,
                     Qt::black);
    painter.end();
    return image.save(path, "JPG", 90);
}
