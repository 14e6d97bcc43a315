/*
 * Drags one vertex of the current copy. A left press picks the vertex HitVertex finds near the
 * pointer and remembers its position and whether the outline was closed; left moves move the
 * vertex, and the release commits or restores it. Hovering with no button marks the vertex under
 * the pointer.
 */
#include "core/regions/tools/vertex_move_tool.h"

#include "core/regions/tools/outline_edit.h"

namespace {

constexpr int Tolerance = 5;

}  // namespace

ToolResult VertexMoveTool::handle(const ToolEvent& e, ToolContext& c) {
    EditRegion& region = c.region();
    // A region of another shape, such as a box, is first turned into its outline from
    // RegionOutline; with an empty outline the event is taken and nothing changes.
    if (region.shape != ShapeClosed && region.shape != ShapeOpen) {
        std::vector<Point> outline = c.RegionOutline();
        if (outline.empty()) return ToolResult::Handled;
        setPoints(c.copy(), std::move(outline));
        region.shape = ShapeClosed;
    }
    Direction& copy = c.copy();
    if (!isPointInUse(copy, vertex)) vertex = -1;
    const auto points = pointsInUse(copy);
    switch (e.action) {
        case MouseAction::Down: {
            if (e.button != ButtonLeft) return ToolResult::Handled;
            const int i = HitVertex(e.x, e.y, points, Tolerance);
            // Set even on a miss, so a press away from every vertex ends any earlier drag and
            // later left moves are declined.
            vertex = i;
            if (i < 0) return ToolResult::Declined;
            c.erase();
            savedVertex = points[static_cast<std::size_t>(i)];
            c.markPoint(savedVertex, 5, 5);
            // Taken at the press, so a vertex at either end of a closed outline drags its twin on
            // every move and on the restore.
            closed = isClosedOutline(copy);
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Move: {
            if (e.button == ButtonLeft) {
                if (vertex < 0) return ToolResult::Declined;
                movePoint(copy, vertex, {e.x, e.y}, closed);
                c.erase();
                c.redOutline();
                return ToolResult::Handled;
            }
            if (e.button != ButtonNone) return ToolResult::Declined;
            const int i = HitVertex(e.x, e.y, points, Tolerance);
            if (i < 0) return ToolResult::Declined;
            c.erase();
            c.markPoint(points[static_cast<std::size_t>(i)], 5, 4);
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Up:
            if (vertex < 0) return ToolResult::Declined;
            if (e.button == ButtonLeft) {
                c.commit();
                return ToolResult::Handled;
            }
            movePoint(copy, vertex, savedVertex, closed);
            c.erase();
            c.redOutline();
            vertex = -1;
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
