/*
 * Works out the geometry of a direction list item without painting. thumbnailFrame fits the page
 * into the square icon area. thumbnailPolygon and thumbnailCircle map region points through that
 * frame. badgeRect and textOrigin place the number badge and the text right of the icon column.
 */
#include "core/directions/direction_item_geometry.h"

#include <algorithm>
#include <cmath>

namespace direction_item {

namespace {

constexpr double kBadgeGap = 4;      // between the icon column and the badge
constexpr double kBadgePadding = 4;  // left and right of the number
// The whole rise is added to the text height, half above and half below.
constexpr double kBadgeRise = 2;     // above and below it, together

}  // namespace

QPointF ThumbnailFrame::map(Point p) const {
    if (isEmpty()) return {};
    // Linear scale per axis: a 1000×500 page in a 32 square gives the frame (0, 8, 32, 16), and
    // page point (500, 250) maps to (16, 16).
    return {page.left() + double(p.x) * page.width() / source.width(),
            page.top() + double(p.y) * page.height() / source.height()};
}

ThumbnailFrame thumbnailFrame(QSize page, int side) {
    if (page.isEmpty() || side <= 0) return {};
    const double scale = double(side) / std::max(page.width(), page.height());
    // The clamp keeps a very thin page visible: 3000×10 in 32 pixels rounds its height to 0, which
    // becomes 1.
    const int width = std::clamp(int(std::lround(page.width() * scale)), 1, side);
    const int height = std::clamp(int(std::lround(page.height() * scale)), 1, side);
    return {QRect((side - width) / 2, (side - height) / 2, width, height), page};
}

QPolygonF thumbnailPolygon(const Direction& region, const ThumbnailFrame& frame) {
    const int stored = region.points ? static_cast<int>(region.points->size()) : 0;
    // Uses the smaller of the declared and stored counts; the last point is left out because it
    // repeats the first.
    const int count = std::min(region.pointCount, stored);
    if (count <= 1 || frame.isEmpty()) return {};
    QPolygonF polygon;
    polygon.reserve(count - 1);
    for (int i = 0; i < count - 1; ++i) polygon << frame.map((*region.points)[static_cast<std::size_t>(i)]);
    return polygon;
}

ThumbnailCircle thumbnailCircle(const Direction& circle, const ThumbnailFrame& frame) {
    // Only a negative pointCount marks a circle; its radius is the negated count, scaled by the
    // width ratio alone, which the kept aspect makes close to the height ratio.
    if (!circle.points || circle.points->empty() || circle.pointCount >= 0 || frame.isEmpty()) return {};
    const double scale = double(frame.page.width()) / frame.source.width();
    return {frame.map(circle.points->front()), -static_cast<double>(circle.pointCount) * scale};
}

QRectF badgeRect(QSize inner, QSizeF text) {
    const double height = text.height() + kBadgeRise;
    // The width never falls below the height: text 10×14 gives height 16 and width max(16, 18) =
    // 18.
    const double width = std::max(height, text.width() + 2 * kBadgePadding);
    return {kIconSize + kBadgeGap, (inner.height() - height) / 2, width, height};
}

QPointF textOrigin(QSize inner, QSizeF text) {
    // Centred in the width right of the icon column: an inner width of 150 with text 50 wide gives
    // x = (150 − 50 − 32) / 2 + 32 = 66.
    return {(inner.width() - text.width() - kIconSize) / 2 + kIconSize, (inner.height() - text.height()) / 2};
}

}  // namespace direction_item
