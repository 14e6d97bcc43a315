/*
 * Serves a page picture and its scaled copy from two small most-recent-first pairs, keyed by the
 * file's absolute path, size and modification time. zoomed() first looks for a matching scaled
 * entry, otherwise asks decoded(), which looks in its own pair or reads the file, then scales into
 * a fresh front slot. A hit moves to the front; a miss shifts the front entry to second place and
 * drops the old second.
 */
#include "core/formats/page_image_cache.h"

#include <QFileInfo>
#include <algorithm>

PageImageCache::FileKey PageImageCache::keyOf(const QString& path) {
    const QFileInfo info(path);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

namespace {

// Brings the entry `matches` picks to the front; false when none matches.
template <typename Entry, typename Match>
bool toFront(std::array<Entry, 2>& entries, Match matches) {
    if (matches(entries[1])) std::swap(entries[0], entries[1]);
    return matches(entries[0]);
}

// Makes room at the front, keeping the front entry as the second.
template <typename Entry>
Entry& pushFront(std::array<Entry, 2>& entries) {
    entries[1] = std::move(entries[0]);
    entries[0] = Entry{};
    return entries[0];
}

}  // namespace

PageImageRead PageImageCache::decoded(const QString& path) {
    const FileKey key = keyOf(path);
    // Only a successful read counts as a hit, so a failed read is tried again on the next call.
    if (toFront(decoded_, [&](const Decoded& d) { return d.key == key && d.read.ok(); })) return decoded_[0].read;
    Decoded& entry = pushFront(decoded_);
    entry.key = key;
    entry.read = readPageImage(path, pixelBudget_);
    return entry.read;
}

QImage PageImageCache::zoomed(const QString& path, float zoom, QSize size) {
    const FileKey key = keyOf(path);
    if (toFront(zoomed_, [&](const Zoomed& z) {
            return z.key == key && z.zoom == zoom && z.size == size && !z.image.isNull();
        }))
        return zoomed_[0].image;
    const PageImageRead page = decoded(path);
    Zoomed& entry = pushFront(zoomed_);
    entry.key = key;
    entry.zoom = zoom;
    entry.size = size;
    // The front slot keeps this key with a null image, which never matches, so a refused request
    // is retried each time.
    if (!page.ok() || size.isEmpty()) return {};
    if (static_cast<std::int64_t>(size.width()) * size.height() > std::min(pixelBudget_, ScaledPixelBudget)) return {};
    entry.image = size == page.image.size()
                      ? page.image
                      : page.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return entry.image;
}
