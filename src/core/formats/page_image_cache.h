#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>

#include "core/formats/page_image_reader.h"

// The last two page pictures decoded and the last two scaled, each kept while
// its file's path, size and modification time (and, for the scaled one, the
// zoom) stay the same. A redraw of an unchanged page then neither decodes nor
// scales, and undoing a move to another page brings the picture back at once.
class PageImageCache {
public:
    // A scaled copy larger than this is not kept: two of them would hold
    // over a quarter gigabyte, and painting scales only the exposed part.
    static constexpr std::int64_t ScaledPixelBudget = 36'000'000;

    explicit PageImageCache(std::int64_t pixelBudget = PageImagePixelBudget) : pixelBudget_(pixelBudget) {}

    // The picture at 1:1, read again only when the file changed.
    [[nodiscard]] PageImageRead decoded(const QString& path);
    // `decoded(path)` scaled to `size`, the size it takes at `zoom`. A null
    // image when the scaled picture would exceed the pixel budget or the
    // scaled-copy budget; the caller then scales while painting.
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

    struct Decoded {
        FileKey key;
        PageImageRead read;
    };
    struct Zoomed {
        FileKey key;
        float zoom = 0;
        QSize size;
        QImage image;
    };

    std::int64_t pixelBudget_;
    // The most recent first.
    std::array<Decoded, 2> decoded_;
    std::array<Zoomed, 2> zoomed_;
};
