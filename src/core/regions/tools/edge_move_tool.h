#pragma once

#include <array>

#include "core/regions/tools/tool_context.h"

// Drags one edge of the region, both end points by the pointer's offset from
// the press; the left release commits, any other release puts the edge back.
class EdgeMoveTool : public RegionTool {
public:
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    int edgeFrom = -1;  // -1: no edge is being dragged
    int edgeTo = -1;
    std::array<Point, 3> edgeSaved{};  // point from, point to, the press point
    bool closed = false;               // the outline was closed at the press
};
