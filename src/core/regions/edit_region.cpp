/*
 * Keeps a region copy's point list and its count in step: the list can be longer than the count,
 * and a zero or negative count (a circle holds its negated radius there) leaves no points in use.
 */
#include "core/regions/edit_region.h"

#include <algorithm>

Direction& EditRegion::currentCopy() {
    // A negative current is stored back as 0, so copy 0 is used.
    current = std::max(current, 0);
    if (copies.size() <= static_cast<std::size_t>(current))
        copies.resize(static_cast<std::size_t>(current) + 1);
    return copies[static_cast<std::size_t>(current)];
}

std::span<const Point> pointsInUse(const Direction& copy) {
    if (copy.pointCount <= 0 || !copy.points) return {};
    // A list longer than the count is cut to the count; a shorter one gives only what it holds.
    const std::size_t n = std::min(copy.points->size(), static_cast<std::size_t>(copy.pointCount));
    return {copy.points->data(), n};
}

std::vector<Point>& pointList(Direction& copy) {
    if (!copy.points) copy.points.emplace();
    return *copy.points;
}

void setPoints(Direction& copy, std::vector<Point> points) {
    copy.pointCount = static_cast<std::int32_t>(points.size());
    copy.points = std::move(points);
}

void appendPoint(Direction& copy, Point p) {
    std::vector<Point>& points = pointList(copy);
    // A negative count is taken as 0, so the point lands at index 0 and the count becomes 1;
    // resize drops any entries past the new point.
    const std::size_t at = static_cast<std::size_t>(std::max(copy.pointCount, 0));
    points.resize(at + 1);
    points[at] = p;
    copy.pointCount = static_cast<std::int32_t>(at + 1);
}

bool regionHalfDrawn(const EditRegion& region) {
    if (region.finished != 0 || region.toolName.isEmpty()) return false;
    // Unlike currentCopy, this never grows copies: a current out of range means nothing is half
    // drawn.
    if (region.current < 0 || static_cast<std::size_t>(region.current) >= region.copies.size()) return false;
    return region.copies[static_cast<std::size_t>(region.current)].pointCount != 0;
}
