#include "core/directions/direction_item_geometry.h"

#include <algorithm>

#include "core/geometry/rounding.h"

namespace direction_item {

double thumbnailScale(QSize page, int innerHeight) {
    if (page.width() <= 0 || page.height() <= 0) return 0;
    return 0.8 * innerHeight / std::max(page.width(), page.height());
}

std::vector<Point> thumbnailPolygon(const Direction& region, QSize page, int innerHeight) {
    const int stored = region.points ? static_cast<int>(region.points->size()) : 0;
    const int count = std::min(region.pointCount, stored);
    if (count <= 1) return {};
    const double s = thumbnailScale(page, innerHeight);
    const double offset = 0.05 * innerHeight;
    std::vector<Point> polygon;
    polygon.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 0; i < count - 1; ++i) {
        const Point& p = (*region.points)[static_cast<std::size_t>(i)];
        polygon.push_back(
            {roundHalfEven(roundHalfEven(p.x * s) + offset), roundHalfEven(roundHalfEven(p.y * s) + offset)});
    }
    return polygon;
}

ThumbnailCircle thumbnailCircle(const Direction& circle, QSize page, int innerHeight) {
    if (!circle.points || circle.points->empty() || circle.pointCount >= 0) return {};
    const double s = thumbnailScale(page, innerHeight);
    const double offset = 0.05 * innerHeight;
    const Point& c = circle.points->front();
    return {{c.x * s + offset, c.y * s + offset}, -static_cast<double>(circle.pointCount) * s};
}

QPointF textOrigin(QSize inner, QSizeF text) {
    return {(inner.width() - text.width() - kIconSize) / 2 + kIconSize, (inner.height() - text.height()) / 2};
}

}  // namespace direction_item
