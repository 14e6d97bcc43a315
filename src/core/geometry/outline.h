#pragma once

#include <cstdint>
#include <vector>

#include "core/model/point.h"

// Outlines of the shapes the region tools enter, in image coordinates.

// The closed 5-point outline of the rectangle with opposite corners p0 and p1:
// p0, (p1.x, p0.y), p1, (p0.x, p1.y), p0.
[[nodiscard]] std::vector<Point> RectToPolygon(Point p0, Point p1);

// n points on the circle, clockwise on screen from the point right of the
// centre, then point 0 again: n + 1 points. Angles advance in single precision.
[[nodiscard]] std::vector<Point> CircleToPolygon(Point centre, std::int32_t radius, int segments);

// The point at `degrees` on the circle (y downwards), rounded half to even;
// the angle is converted to radians in single precision.
[[nodiscard]] Point PointOnCircle(Point centre, std::int32_t radius, float degrees);
