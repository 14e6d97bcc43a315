#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>

#include "core/model/direction.h"

// Numbers of one painted item of the direction list, kept apart from the
// painting so they can be checked without a display.
namespace direction_item {

constexpr int kInnerWidth = 150;  // SW
constexpr int kOuterHeight = 36;
constexpr int kIconSize = 32;  // the icon column left of the text

// Where the page miniature goes in the item's square icon area of `side`
// pixels: the page's larger side fills the square, the aspect is kept and
// the miniature is centred. Page points map into it; an empty frame (a page
// without size) maps nothing.
struct ThumbnailFrame {
    QRect page;    // the miniature, in item pixels
    QSize source;  // the page, in page pixels

    [[nodiscard]] bool isEmpty() const { return page.isEmpty() || source.isEmpty(); }
    [[nodiscard]] QPointF map(Point p) const;
};
[[nodiscard]] ThumbnailFrame thumbnailFrame(QSize page, int side);

// The outline of a closed region in the thumbnail: its points but the
// repeated last one, mapped through the frame. Empty with fewer than two.
[[nodiscard]] QPolygonF thumbnailPolygon(const Direction& region, const ThumbnailFrame& frame);

// A circle stored as centre and negated radius, mapped like a thumbnail:
// the centre and the radius in item pixels.
struct ThumbnailCircle {
    QPointF centre;
    double radius = 0;
};
[[nodiscard]] ThumbnailCircle thumbnailCircle(const Direction& circle, const ThumbnailFrame& frame);

// The badge holding a region's number: left in the part right of the icon
// column, vertically centred, a little larger than its text.
[[nodiscard]] QRectF badgeRect(QSize inner, QSizeF text);

// Where a text's top-left corner goes: centred in the part right of the icon
// column, and vertically.
[[nodiscard]] QPointF textOrigin(QSize inner, QSizeF text);

}  // namespace direction_item
