#pragma once

#include <cstdint>
#include <span>

#include "core/model/point.h"

// Bounds, box tests and distances on points in image coordinates. A list is
// passed as the points in use.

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
