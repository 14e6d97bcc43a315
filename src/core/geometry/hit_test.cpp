#include "core/geometry/hit_test.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(Point a, Point b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dy * dy + dx * dx);
}

}  // namespace

Box PointsBounds(std::span<const Point> points) {
    if (points.empty()) return {};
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

bool NearSegment(Point p, Point a, Point b, int slack) {
    return distance(a, b) + slack >= distance(p, a) + distance(p, b);
}

int HitVertex(std::int32_t x, std::int32_t y, std::span<const Point> points, int tolerance) {
    for (std::size_t i = 0; i < points.size(); ++i)
        if (static_cast<float>(tolerance) > PointDistance(points[i], {x, y})) return static_cast<int>(i);
    return -1;
}

std::optional<EdgeHit> HitEdge(Point pt, std::span<const Point> points, int slack) {
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        const int from = i == 0 ? count - 1 : i - 1;
        if (NearSegment(pt, points[static_cast<std::size_t>(from)], points[static_cast<std::size_t>(i)],
                        slack))
            return EdgeHit{from, i};
    }
    return std::nullopt;
}

bool InsertPoint(Point pt, std::vector<Point>& points, int at) {
    if (at < 0 || static_cast<std::size_t>(at) > points.size()) return false;
    points.insert(points.begin() + at, pt);
    return true;
}
