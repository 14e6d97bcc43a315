/*
 * Computes bounding boxes, inclusive containment and Euclidean distance for Point values.
 */
#include "core/geometry/hit_test.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(Point a, Point b) {
    // Subtracting in double keeps a difference such as INT32_MAX minus INT32_MIN from overflowing
    // 32 bits.
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dy * dy + dx * dx);
}

}  // namespace

Box PointsBounds(std::span<const Point> points) {
    if (points.empty()) return {};
    // Seeding with the first point rather than with extreme values gives exact bounds; a single
    // point yields a zero-size box on that point.
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

bool BoxContains(const Box& box, std::int32_t x, std::int32_t y) {
    return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

float PointDistance(Point a, Point b) {
    return static_cast<float>(distance(a, b));
}
