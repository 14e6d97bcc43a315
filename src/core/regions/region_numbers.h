#pragma once

#include <optional>
#include <vector>

#include "core/model/page.h"
#include "core/regions/drawing_surface.h"

// The number each entry of the working page carries on the canvas and in the
// direction list: its regions count 1, 2, 3 … in list order; timing and
// effect entries carry 0.
[[nodiscard]] std::vector<int> regionNumbers(const WorkingPage& page);

// Where a region's number stands on the page: the top-left corner of its
// bounding box (of the circle, for one kept as centre and negated radius).
// Nothing for an entry without points.
[[nodiscard]] std::optional<Point> regionNumberAnchor(const Direction& region);

// Labels every region of the working page that has points with its number,
// in the persistent layer.
void DrawRegionNumbers(DrawingSurface& surface, const WorkingPage& page);
