#include "core/detect/inset_search.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinAreaShare = 0.03;
constexpr double MaxAreaShare = 0.40;
constexpr double SideShare = 0.85;  // of a side's cells that must be frame

struct Segment {
    int at = 0;  // row (or column)
    int from = 0;
    int to = 0;  // inclusive
};

struct Area {
    int left = 0;
    int top = 0;
    int right = 0;  // inclusive
    int bottom = 0;
};

// Runs of at least `minLength` strong cells along the rows of `area`, a cell
// counting as strong when it or a cell above or below it is, so the frames of
// a scan turned by a degree still give whole runs.
std::vector<Segment> levelRuns(const CellGrid& grid, const Area& area, int minLength) {
    std::vector<Segment> runs;
    for (int y = area.top; y <= area.bottom; ++y) {
        int start = -1;
        for (int x = area.left; x <= area.right + 1; ++x) {
            const bool on = x <= area.right && (grid.at(x, y) || (y > 0 && grid.at(x, y - 1)) ||
                                                (y + 1 < grid.height && grid.at(x, y + 1)));
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                if (x - start >= minLength) runs.push_back({y, start, x - 1});
                start = -1;
            }
        }
    }
    return runs;
}

double lineShare(const CellGrid& grid, int x0, int y0, int x1, int y1) {
    int hits = 0;
    int cells = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            ++cells;
            bool on = false;
            for (int d = -1; d <= 1 && !on; ++d)
                on = (x0 == x1 && grid.inside(x + d, y) && grid.at(x + d, y)) ||
                     (y0 == y1 && grid.inside(x, y + d) && grid.at(x, y + d));
            hits += on ? 1 : 0;
        }
    return cells ? double(hits) / cells : 0;
}

double areaShare(const CellGrid& grid, const Area& a) {
    long hits = 0;
    long cells = 0;
    for (int y = a.top; y <= a.bottom; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            ++cells;
            hits += grid.at(x, y) ? 1 : 0;
        }
    return cells ? double(hits) / double(cells) : 1;
}

// A frame, not a dark patch: the inside next to it is mostly not frame, and
// neither is the outside (an inset keeps a margin of paper).
bool isFrame(const CellGrid& grid, const Area& box) {
    const int in = 3;
    const Area inside{box.left + in, box.top + in, box.right - in, box.bottom - in};
    if (inside.right <= inside.left || inside.bottom <= inside.top) return false;
    const Area bands[] = {{inside.left, inside.top, inside.right, inside.top + 1},
                          {inside.left, inside.bottom - 1, inside.right, inside.bottom},
                          {inside.left, inside.top, inside.left + 1, inside.bottom},
                          {inside.right - 1, inside.top, inside.right, inside.bottom}};
    double inner = 0;
    for (const Area& band : bands) inner += areaShare(grid, band) / 4;
    if (inner > 0.5) return false;
    const int out = 2;
    if (box.left - out < 0 || box.top - out < 0 || box.right + out >= grid.width || box.bottom + out >= grid.height)
        return false;
    const Area outside[] = {{box.left - out, box.top - out, box.right + out, box.top - out},
                            {box.left - out, box.bottom + out, box.right + out, box.bottom + out},
                            {box.left - out, box.top - out, box.left - out, box.bottom + out},
                            {box.right + out, box.top - out, box.right + out, box.bottom + out}};
    double outer = 0;
    for (const Area& band : outside) outer += areaShare(grid, band) / 4;
    return outer < 0.35;
}

bool overlaps(const Area& a, const Area& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

std::vector<ConvexPiece> findInsets(const CellGrid& strong, const ConvexPiece& outline) {
    const QRectF bounds = pieceBounds(outline);
    const double left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    const double panelArea = pieceArea(outline);
    const double width = right - left;
    const double height = bottom - top;
    // The panel's own frame is kept out of the search.
    const int margin = std::max(3, static_cast<int>(std::min(width, height) * 0.03));
    const Area area{std::max(0, int(left) + margin), std::max(0, int(top) + margin),
                    std::min(strong.width - 1, int(right) - margin), std::min(strong.height - 1, int(bottom) - margin)};
    const int minSide = std::max(4, static_cast<int>(std::sqrt(panelArea * MinAreaShare) / 3));
    if (area.right - area.left < minSide || area.bottom - area.top < minSide) return {};
    std::vector<Segment> runs = levelRuns(strong, area, minSide);
    if (runs.size() > 400) return {};  // a dark picture, not frames
    std::vector<Area> found;
    for (std::size_t i = 0; i < runs.size(); ++i)
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            const Segment& a = runs[i];
            const Segment& b = runs[j];
            if (b.at - a.at < minSide || std::abs(a.from - b.from) > 3 || std::abs(a.to - b.to) > 3) continue;
            const Area box{std::min(a.from, b.from), a.at, std::max(a.to, b.to), b.at};
            const double share = double(box.right - box.left + 1) * (box.bottom - box.top + 1) / panelArea;
            if (share < MinAreaShare || share > MaxAreaShare) continue;
            if (lineShare(strong, box.left + 1, box.top, box.left + 1, box.bottom) < SideShare ||
                lineShare(strong, box.right - 1, box.top, box.right - 1, box.bottom) < SideShare)
                continue;
            if (!isFrame(strong, box)) continue;
            if (std::none_of(found.begin(), found.end(), [&](const Area& f) { return overlaps(f, box); }))
                found.push_back(box);
        }
    std::vector<ConvexPiece> insets;
    // The runs were widened by a cell above and below: a frame's first row
    // shows one cell early in both.
    for (const Area& f : found) insets.push_back(rectanglePiece(f.left, f.top + 1, f.right + 1.0, f.bottom + 2.0));
    std::sort(insets.begin(), insets.end(), [](const ConvexPiece& a, const ConvexPiece& b) { return a[0].y() < b[0].y(); });
    return insets;
}
