#pragma once

#include <QImage>

// A bitmap drawn at one device pixel per logical pixel, made ready to show
// at `ratio` device pixels per logical pixel without blur. At a whole ratio
// every pixel becomes a square block of device pixels. At a fractional one it
// is first enlarged so to the next whole ratio, then smoothly reduced: edges
// stay within one device pixel, and no pixel is doubled while its neighbour
// is not. The result carries the ratio, so it draws at the bitmap's size.
[[nodiscard]] QImage sharpBitmap(const QImage& bitmap, qreal ratio);
