#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Writes a real JPEG file of the given size filled with `colour`; returns the path.
QString writeJpeg(const QString& path, int width, int height, QColor colour = Qt::white);

// A JPEG file's bytes with the picture size in its frame header replaced.
QByteArray withFrameSize(const QByteArray& jpeg, int width, int height);
