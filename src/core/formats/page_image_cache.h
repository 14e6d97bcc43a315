#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include "core/formats/page_image_reader.h"

// The last page picture decoded and the last one scaled, each kept while its
// file's path, size and modification time (and, for the scaled one, the zoom)
// stay the same. A redraw of an unchanged page then neither decodes nor scales.
class PageImageCache {
public:
    explicit PageImageCache(std::int64_t pixelBudget = PageImagePixelBudget) : pixelBudget_(pixelBudget) {}

    // The picture at 1:1, read again only when the file changed.
    [[nodiscard]] PageImageRead decoded(const QString& path);
    // `decoded(path)` scaled to `size`, the size it takes at `zoom`. A null
    // image when the scaled picture would exceed the pixel budget; the caller
    // then scales while painting.
    [[nodiscard]] QImage zoomed(const QString& path, float zoom, QSize size);

    [[nodiscard]] std::int64_t pixelBudget() const { return pixelBudget_; }

private:
    struct FileKey {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        friend bool operator==(const FileKey&, const FileKey&) = default;
    };
    static FileKey keyOf(const QString& path);

    std::int64_t pixelBudget_;
    FileKey decodedKey_;
    PageImageRead decoded_;
    FileKey zoomedKey_;
    float zoom_ = 0;
    QSize zoomedSize_;
    QImage zoomed_;
};
