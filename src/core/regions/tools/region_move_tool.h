#pragma once

#include "core/regions/tools/tool_context.h"

// Drags the whole region: a left press inside it starts a moved copy of the
// region (the earlier copy stays below it); the left release commits the
// moved copy, any other release drops it.
class RegionMoveTool : public RegionTool {
public:
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    int moveState = -1;  // -1 idle, 0 dragging
    Point grab;
};
