/*
 * Helpers for editing one point among a copy's points in use, keeping a closed outline's first and
 * last point equal.
 */
#include "core/regions/tools/outline_edit.h"

#include "core/regions/edit_region.h"

bool isClosedOutline(const Direction& copy) {
    const auto points = pointsInUse(copy);
    return points.size() >= 2 && points.front() == points.back();
}

bool isPointInUse(const Direction& copy, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < pointsInUse(copy).size();
}

void movePoint(Direction& copy, int index, Point p, bool closed) {
    if (!isPointInUse(copy, index)) return;
    std::vector<Point>& points = *copy.points;
    points[static_cast<std::size_t>(index)] = p;
    if (!closed) return;
    // With five points in use, last is 4: moving point 0 also sets point 4, and moving point 4
    // also sets point 0.
    const int last = static_cast<int>(pointsInUse(copy).size()) - 1;
    if (index == 0) points[static_cast<std::size_t>(last)] = p;
    if (index == last) points[0] = p;
}
