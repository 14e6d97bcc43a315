#include "core/detect/panel_detector.h"

#include <algorithm>
#include <cmath>

#include "core/detect/gutter_search.h"
#include "core/detect/ink_map.h"
#include "core/detect/inset_search.h"
#include "core/detect/panel_outline.h"

namespace {

// Enough for any page; a cap keeps a pathological picture fast.
constexpr int MaxPanels = 80;
// Below this share of background round the border, the picture covers the
// page: what looks like gutters inside it is part of the picture.
constexpr double MinBorderBackground = 0.25;

ConvexPiece transposed(const ConvexPiece& piece) {
    ConvexPiece t;
    for (const QPointF& p : piece) t.emplace_back(p.y(), p.x());
    return t;
}

class PanelSearch {
public:
    PanelSearch(const InkMap& map, ReadingOrder order)
        : map_(map), occupiedT_(map.occupied.transposed()), order_(order) {}

    // Cuts `piece` at its most dominant gutter (a level one first: rows are
    // read before the panels in them) and reads the parts in order; a piece
    // no gutter crosses is a panel.
    void split(const ConvexPiece& piece, int depth) {
        if (static_cast<int>(panels_.size()) >= MaxPanels) return;
        if (depth < 24) {
            if (const auto level = findLevelGutter(map_.occupied, piece)) {
                split(keepBelow(piece, *level), depth + 1);
                split(keepAbove(piece, *level), depth + 1);
                return;
            }
            if (const auto upright = findLevelGutter(occupiedT_, transposed(piece))) {
                const CutLine line{upright->b, upright->a, upright->c};  // back from transposed cells
                const ConvexPiece left = keepBelow(piece, line);
                const ConvexPiece right = keepAbove(piece, line);
                const bool rightFirst = order_ == ReadingOrder::RightToLeft;
                split(rightFirst ? right : left, depth + 1);
                split(rightFirst ? left : right, depth + 1);
                return;
            }
        }
        if (!hasContent(piece)) return;
        panels_.push_back(fitPanelOutline(map_.occupied, piece));
    }

    [[nodiscard]] const std::vector<ConvexPiece>& panels() const { return panels_; }

private:
    // Margins and gutters left over from the cuts hold (almost) nothing.
    bool hasContent(const ConvexPiece& piece) const {
        const double area = pieceArea(piece);
        if (area < 16) return false;
        int seen = 0;
        int hits = 0;
        const QRectF bounds = pieceBounds(piece);
        const double left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
        for (int y = std::max(0, int(top)); y <= std::min(map_.height - 1, int(bottom)); y += 2)
            for (int x = std::max(0, int(left)); x <= std::min(map_.width - 1, int(right)); x += 2)
                if (pieceContains(piece, {x + 0.5, y + 0.5})) {
                    ++seen;
                    hits += map_.occupied.at(x, y) ? 1 : 0;
                }
        const double pageCells = double(map_.width) * map_.height;
        return seen > 0 && hits * 10 >= seen && area * 200 >= pageCells;
    }

    const InkMap& map_;
    CellGrid occupiedT_;
    ReadingOrder order_;
    std::vector<ConvexPiece> panels_;
};

// Corners in page pixels, the first repeated at the end; corners closer than
// a pixel merge.
std::vector<Point> toPagePoints(const ConvexPiece& piece, int scale, const QSize& size) {
    std::vector<Point> points;
    for (const QPointF& p : piece) {
        const Point q{static_cast<std::int32_t>(std::clamp<long>(std::lround(p.x() * scale), 0, size.width() - 1)),
                      static_cast<std::int32_t>(std::clamp<long>(std::lround(p.y() * scale), 0, size.height() - 1))};
        if (points.empty() || !(points.back() == q)) points.push_back(q);
    }
    while (points.size() > 1 && points.back() == points.front()) points.pop_back();
    if (!points.empty()) points.push_back(points.front());
    return points;
}

std::vector<Point> wholePicture(const QSize& size) {
    const std::int32_t right = size.width() - 1;
    const std::int32_t bottom = size.height() - 1;
    return {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}};
}

}  // namespace

std::vector<std::vector<Point>> detectPanels(const QImage& page, ReadingOrder order) {
    if (page.isNull() || page.width() < 1 || page.height() < 1) return {};
    const InkMap map = buildInkMap(page);
    if (map.borderBackground < MinBorderBackground) return {wholePicture(page.size())};
    PanelSearch search(map, order);
    search.split(rectanglePiece(0, 0, map.width, map.height), 0);
    const std::vector<ConvexPiece>& panels = search.panels();
    std::vector<std::vector<Point>> outlines;
    for (const ConvexPiece& panel : panels) {
        // A page with one panel has no panel structure: its region is the picture.
        outlines.push_back(panels.size() == 1 ? wholePicture(page.size()) : toPagePoints(panel, map.scale, page.size()));
        for (const ConvexPiece& inset : findInsets(map.strong, panel))
            outlines.push_back(toPagePoints(inset, map.scale, page.size()));
    }
    if (outlines.empty()) outlines.push_back(wholePicture(page.size()));
    return outlines;
}
