#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/model/point.h"

// Bounds and hit tests on point lists in image coordinates. A list is passed
// as the points in use; an empty list hits nothing.

// An inclusive box: left, top, right, bottom.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The least and greatest x and y over the points; an empty list gives an
// empty box at the origin.
[[nodiscard]] Box PointsBounds(std::span<const Point> points);

// left <= x <= right and top <= y <= bottom.
[[nodiscard]] bool BoxContains(const Box& box, std::int32_t x, std::int32_t y);

// Distance between two points, computed in double and returned in single precision.
[[nodiscard]] float PointDistance(Point a, Point b);

// Whether p lies in the ellipse with foci a and b whose string is |ab| + slack:
// |ab| + slack >= |pa| + |pb|, in double precision.
[[nodiscard]] bool NearSegment(Point p, Point a, Point b, int slack);

// The first index whose point is strictly closer than `tolerance` to (x, y); -1 when none.
[[nodiscard]] int HitVertex(std::int32_t x, std::int32_t y, std::span<const Point> points, int tolerance);

// An edge found by HitEdge: it runs from point `from` to point `to`.
struct EdgeHit {
    int from = -1;
    int to = -1;
    friend bool operator==(const EdgeHit&, const EdgeHit&) = default;
};

// The first edge near pt, trying for i = 0, 1, ... the edge from point i - 1
// (the last point for i = 0) to point i.
[[nodiscard]] std::optional<EdgeHit> HitEdge(Point pt, std::span<const Point> points, int slack);

// Inserts pt at index `at` (0 .. size); false, and nothing changes, when `at`
// lies outside that range.
bool InsertPoint(Point pt, std::vector<Point>& points, int at);
