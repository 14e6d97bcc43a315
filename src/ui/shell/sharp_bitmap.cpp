/*
 * Scales a bitmap for dense screens: nearest-neighbour at whole ratios, enlarge-then-smooth-shrink
 * at fractional ones.
 */
#include "ui/shell/sharp_bitmap.h"

#include <cmath>

QImage sharpBitmap(const QImage& bitmap, qreal ratio) {
    if (bitmap.isNull() || ratio <= 1.0) return bitmap;
    const int whole = static_cast<int>(std::ceil(ratio));
    QImage blocks = bitmap.scaled(bitmap.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (whole != ratio)
        blocks = blocks.scaled(bitmap.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blocks.setDevicePixelRatio(ratio);
    return blocks;
}
