#include "core/geometry/inside_test.h"

#include <vector>

#include "core/geometry/hit_test.h"
#include "core/geometry/rounding.h"

namespace {

__extension__ typedef __int128 Wide;

// Whether the edge a -> b crosses the horizontal line y = 0 at an x of 0 or
// less. The edge counts when its lower end lies on or above the line and its
// upper end below it (half-open in y), which puts the top boundary inside and
// the bottom boundary outside. Exact in integers, so boundary cases hold.
int windingContribution(Point a, Point b) {
    if (a.y == b.y) return 0;
    const bool downwards = b.y > a.y;
    const Point lo = downwards ? a : b;
    const Point hi = downwards ? b : a;
    if (!(lo.y <= 0 && 0 < hi.y)) return 0;
    // x of the crossing times (hi.y - lo.y), which is positive.
    const Wide dy = static_cast<Wide>(hi.y) - lo.y;
    const Wide dx = static_cast<Wide>(hi.x) - lo.x;
    const Wide crossing = static_cast<Wide>(lo.x) * dy - static_cast<Wide>(lo.y) * dx;
    if (crossing > 0) return 0;
    return downwards ? 1 : -1;
}

}  // namespace

bool RegionContainsOrigin(std::span<const Point> polygon) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        winding += windingContribution(a, b);
    }
    return winding != 0;
}

bool PointInPolygon(std::span<const Point> points, std::int32_t x, std::int32_t y, int scale) {
    if (points.empty() || scale <= 0) return false;
    if (!BoxContains(PointsBounds(points), x, y)) return false;
    std::vector<Point> shrunk;
    shrunk.reserve(points.size());
    for (const Point& v : points)
        shrunk.push_back({roundHalfEven((static_cast<double>(v.x) - x) / scale),
                          roundHalfEven((static_cast<double>(v.y) - y) / scale)});
    return RegionContainsOrigin(shrunk);
}
