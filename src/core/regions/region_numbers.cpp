/*
 * Numbers the region entries of the working page in list order and labels each region at the
 * top-left corner of its bounds. regionNumbers and DrawRegionNumbers index the same used part of
 * the list, so each label's number stays aligned with its entry.
 */
#include "core/regions/region_numbers.h"

#include <QString>
#include <algorithm>
#include <cstdint>

#include "core/directions/direction_list_ops.h"
#include "core/regions/edit_region.h"

std::vector<int> regionNumbers(const WorkingPage& page) {
    // Only the used part of the list is numbered; entries past it get no slot.
    const auto used = static_cast<std::size_t>(usedDirectionCount(page));
    std::vector<int> numbers(used, 0);
    int next = 1;
    for (std::size_t i = 0; i < used; ++i)
        if (page.directions[i].kind == KindRegion) numbers[i] = next++;
    return numbers;
}

std::optional<Point> regionNumberAnchor(const Direction& region) {
    if (region.pointCount < 0 && region.points && !region.points->empty()) {
        // A file may hold any radius: the corner is kept inside the coordinate range.
        const std::int64_t radius = -static_cast<std::int64_t>(region.pointCount);
        const auto inRange = [](std::int64_t c) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, INT32_MIN, INT32_MAX));
        };
        const Point centre = region.points->front();
        return Point{inRange(centre.x - radius), inRange(centre.y - radius)};
    }
    const std::span<const Point> points = pointsInUse(region);
    if (points.empty()) return std::nullopt;
    Point corner = points.front();
    for (const Point& p : points) corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    return corner;
}

void DrawRegionNumbers(DrawingSurface& surface, const WorkingPage& page) {
    const std::vector<int> numbers = regionNumbers(page);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == 0) continue;
        if (const std::optional<Point> anchor = regionNumberAnchor(page.directions[i]))
            surface.drawLabel(surface.ZtoP(*anchor), QString::number(numbers[i]));
    }
}
