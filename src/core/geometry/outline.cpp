/*
 * Builds closed vertex lists for rectangles and circles, placing circle points with PointOnCircle
 * and rounding them half to even.
 */
#include "core/geometry/outline.h"

#include <cmath>

#include "core/geometry/rounding.h"

std::vector<Point> RectToPolygon(Point p0, Point p1) {
    return {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}, p0};
}

std::vector<Point> CircleToPolygon(Point centre, std::int32_t radius, int segments) {
    std::vector<Point> points;
    // Zero or negative segments give an empty list, so points.front() below is never reached on an
    // empty vector.
    if (segments <= 0) return points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    // With 4 segments, radius 10 and centre (0,0), step is 90 and the points are (10,0), (0,10),
    // (-10,0), (0,-10), then (10,0) again. The angle is summed in float, so its error grows with
    // the segment count.
    const float step = 360.0f / static_cast<float>(segments);
    float angle = 0.0f;
    for (int i = 0; i < segments; ++i) {
        points.push_back(PointOnCircle(centre, radius, angle));
        angle += step;
    }
    points.push_back(points.front());
    return points;
}

Point PointOnCircle(Point centre, std::int32_t radius, float degrees) {
    constexpr float singlePi = 3.1415927410125732f;
    const float theta = degrees * singlePi / 180.0f;
    const double r = radius;
    return {roundHalfEven(std::cos(static_cast<double>(theta)) * r + centre.x),
            roundHalfEven(std::sin(static_cast<double>(theta)) * r + centre.y)};
}
