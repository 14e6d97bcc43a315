#pragma once

#include <cstdint>
#include <span>

#include "core/model/point.h"

// Whether (x, y) lies inside the outline, tested the way the region tools have
// always tested it: the outline is moved so that (x, y) is the origin, shrunk
// by `scale` with every coordinate rounded half to even, and the origin is
// looked up in the shrunk polygon under the winding rule, a point on its left
// or top boundary counting as inside and one on its right or bottom boundary
// as outside. With scale 100 the vertices snap to a 100-pixel grid, so points
// near a right or bottom edge, and small regions, are found outside.
[[nodiscard]] bool PointInPolygon(std::span<const Point> points, std::int32_t x, std::int32_t y, int scale);

// The winding rule with the left/top boundary convention, for the origin.
[[nodiscard]] bool RegionContainsOrigin(std::span<const Point> polygon);
