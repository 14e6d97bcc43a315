#include "core/formats/page_image_cache.h"

#include <QFileInfo>

PageImageCache::FileKey PageImageCache::keyOf(const QString& path) {
    const QFileInfo info(path);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

PageImageRead PageImageCache::decoded(const QString& path) {
    const FileKey key = keyOf(path);
    if (key == decodedKey_ && decoded_.ok()) return decoded_;
    decoded_ = readPageImage(path, pixelBudget_);
    decodedKey_ = key;
    return decoded_;
}

QImage PageImageCache::zoomed(const QString& path, float zoom, QSize size) {
    const FileKey key = keyOf(path);
    if (key == zoomedKey_ && zoom == zoom_ && size == zoomedSize_ && !zoomed_.isNull()) return zoomed_;
    zoomed_ = QImage();
    zoomedKey_ = key;
    zoom_ = zoom;
    zoomedSize_ = size;
    const PageImageRead page = decoded(path);
    if (!page.ok() || size.isEmpty()) return {};
    if (static_cast<std::int64_t>(size.width()) * size.height() > pixelBudget_) return {};
    zoomed_ = size == page.image.size()
                  ? page.image
                  : page.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return zoomed_;
}
