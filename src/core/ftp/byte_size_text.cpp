/*
 * Formats a byte count with 1024-based units: 1536 bytes gives 1536 / 1024 = 1.5, printed "1.5
 * KB"; gigabytes get two decimals.
 */
#include "core/ftp/byte_size_text.h"

QString byteSizeText(qint64 bytes) {
    constexpr double kKilo = 1024.0;
    const double b = static_cast<double>(bytes);
    if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
    if (b < kKilo * kKilo) return QStringLiteral("%1 KB").arg(b / kKilo, 0, 'f', 1);
    if (b < kKilo * kKilo * kKilo) return QStringLiteral("%1 MB").arg(b / (kKilo * kKilo), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(b / (kKilo * kKilo * kKilo), 0, 'f', 2);
}
