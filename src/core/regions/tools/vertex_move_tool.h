#pragma once

#include "core/regions/tools/tool_context.h"

// Drags one vertex of the region: press within 5 pixels of it, release the
// left button to commit; any other release puts the vertex back.
class VertexMoveTool : public RegionTool {
public:
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    int vertex = -1;  // the vertex being dragged; -1 none
    Point savedVertex;
    bool closed = false;  // the outline was closed at the press
};
