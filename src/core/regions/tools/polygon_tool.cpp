#include "core/regions/tools/polygon_tool.h"

namespace {

// Adds a vertex and shows the outline so far as an open line.
void layVertex(ToolContext& c, Point p) {
    appendPoint(c.copy(), p);
    c.region().shape = ShapeOpen;
    c.redOutline();
    c.region().shape = ShapeClosed;
}

}  // namespace

ToolResult PolygonTool::handle(const ToolEvent& e, ToolContext& c) {
    c.BeginRegion(name);
    EditRegion& region = c.region();
    region.shape = ShapeClosed;
    Direction& copy = c.copy();
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonLeft) {
                layVertex(c, {e.x, e.y});
                return ToolResult::Handled;
            }
            if (e.button == ButtonRight && region.finished == 0 && copy.pointCount >= 3) {
                appendPoint(copy, copy.points->front());
                c.redOutline();
                c.commit();
                return ToolResult::Handled;
            }
            return ToolResult::Declined;
        case MouseAction::Move:
            if (e.button != ButtonLeft) return ToolResult::Declined;
            if (region.finished == 0) layVertex(c, {e.x, e.y});
            return ToolResult::Handled;
        case MouseAction::Up:
            return ToolResult::Declined;
    }
    return ToolResult::Handled;
}
