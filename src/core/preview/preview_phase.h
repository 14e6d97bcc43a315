#pragma once

#include "core/model/point.h"

#include <cstdint>
#include <vector>

// One still frame of a preview, in play order.
struct PreviewPhase {
    std::int32_t time = 0;     // how long the phase stays on screen, ms
    std::int64_t start = 0;    // sum of the times of all earlier phases, ms
    std::int32_t cameraX = 0;  // the page pixel brought to the work area's top-left corner
    std::int32_t cameraY = 0;
    // The framing polygon as read, then the mask polygon that covers the
    // page outside it (see buildMaskPolygons).
    std::vector<Point> maskPoints;
};
