#include "core/directions/page_miniature.h"

#include "core/directions/direction_item_geometry.h"

namespace {

constexpr int kSampling = 4;  // source pixels kept per miniature pixel and side

}  // namespace

const QImage& PageMiniature::of(const QImage& picture, int side) {
    if (picture.cacheKey() == pictureKey_ && side == side_) return miniature_;
    pictureKey_ = picture.cacheKey();
    side_ = side;
    const direction_item::ThumbnailFrame frame = direction_item::thumbnailFrame(picture.size(), side);
    if (frame.isEmpty()) {
        miniature_ = QImage();
        return miniature_;
    }
    // Sampling down to a few times the size first, then averaging, looks the
    // same at this size and costs a fraction of averaging the whole page.
    const QSize sampled = frame.page.size() * kSampling;
    const QImage source = picture.width() > sampled.width() && picture.height() > sampled.height()
                              ? picture.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              : picture;
    miniature_ = source.scaled(frame.page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return miniature_;
}
