#include "core/formats/page_image_reader.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>

namespace {

constexpr qint64 TailChunk = 64 * 1024;

// Whether the JPEG file ends its last scan with the end-of-image marker.
// Markers cannot occur inside scan data (a 0xFF there is always followed by
// 0x00 or a restart code), so scanning back from the end meets the end marker
// of a complete file before the start marker of its last scan.
bool jpegIsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    qint64 end = file.size();
    int following = -1;  // the byte after the current chunk's last byte
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - TailChunk);
        if (!file.seek(start)) return false;
        const QByteArray chunk = file.read(end - start);
        if (chunk.size() != end - start) return false;
        for (qsizetype i = chunk.size() - 1; i >= 0; --i) {
            const int next = i + 1 < chunk.size() ? static_cast<unsigned char>(chunk[i + 1]) : following;
            if (static_cast<unsigned char>(chunk[i]) != 0xFF) continue;
            if (next == 0xD9) return true;
            if (next == 0xDA) return false;
        }
        following = static_cast<unsigned char>(chunk[0]);
        end = start;
    }
    return false;
}

QString readerError(const QImageReader& reader) {
    const QString reason = reader.errorString();
    return reason.isEmpty() ? QStringLiteral("画像として読み取れません") : reason;
}

// Qt refuses images above its own allocation limit (128 MB by default);
// allow what the pixel budget allows, at 4 bytes a pixel.
void allowAllocation(std::int64_t pixels) {
    const int needed = static_cast<int>(pixels * 4 / (1024 * 1024)) + 1;
    const int limit = QImageReader::allocationLimit();
    if (limit != 0 && limit < needed) QImageReader::setAllocationLimit(needed);
}

}  // namespace

PageImageRead readPageImage(const QString& path, std::int64_t pixelBudget) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {{}, readerError(reader)};
    const std::int64_t pixels = static_cast<std::int64_t>(size.width()) * size.height();
    if (pixels > pixelBudget)
        return {{},
                QStringLiteral("画像が大きすぎます（%1 × %2 ピクセル、上限 %3 メガピクセル）")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(pixelBudget / 1'000'000)};
    if (reader.format() == "jpeg" && !jpegIsComplete(path))
        return {{}, QStringLiteral("JPEGファイルが途中で切れています")};
    allowAllocation(pixels);
    QImage image = reader.read();
    if (image.isNull()) return {{}, readerError(reader)};
    return {std::move(image), {}};
}
