#pragma once

#include "core/regions/tools/tool_context.h"

// Inserts a vertex where the left button is pressed on an edge and drags it;
// the left release commits the region, any other release puts the new vertex
// back where it was inserted.
class PointInsertTool : public RegionTool {
public:
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    int inserted = -1;  // index of the inserted point; -1 none
    Point savedInserted;
};
