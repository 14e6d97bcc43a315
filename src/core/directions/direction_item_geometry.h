#pragma once

#include <QPointF>
#include <QSize>
#include <vector>

#include "core/model/direction.h"

// Numbers of one painted item of the direction list, kept apart from the
// painting so they can be checked without a display.
namespace direction_item {

constexpr int kInnerWidth = 150;  // SW
constexpr int kOuterHeight = 36;
constexpr int kIconSize = 32;  // the icon column left of the text

// The thumbnail scale: the page's larger side becomes 80 % of the item's
// inner height. 0 when the page has no size.
[[nodiscard]] double thumbnailScale(QSize page, int innerHeight);

// The outline of a closed region as drawn in the thumbnail: its points but the
// repeated last one, scaled and moved in by 5 % of the inner height.
[[nodiscard]] std::vector<Point> thumbnailPolygon(const Direction& region, QSize page, int innerHeight);

// A circle stored as centre and negated radius, scaled like a thumbnail:
// the centre and the radius in item pixels.
struct ThumbnailCircle {
    QPointF centre;
    double radius = 0;
};
[[nodiscard]] ThumbnailCircle thumbnailCircle(const Direction& circle, QSize page, int innerHeight);

// Where a text's top-left corner goes: centred in the part right of the icon
// column, and vertically.
[[nodiscard]] QPointF textOrigin(QSize inner, QSizeF text);

}  // namespace direction_item
