#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

// JPEG qualities run from 0 to 100; anything outside is brought to the
// nearer end, and the caller's variable receives the corrected value.
std::int16_t clampJpegQuality(std::int16_t& quality);

// Writes `surface` (a picture's drawing area) as a JPEG file at `path`,
// replacing the file whole or not at all, after correcting `quality`.
// False when there is no picture to write or the file cannot be written.
bool saveSurfaceAsJpeg(const QImage& surface, const QString& path, std::int16_t& quality);
