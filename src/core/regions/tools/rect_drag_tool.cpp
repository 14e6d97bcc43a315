/*
 * Draws a rectangle as two opposite corners in the current copy with the box shape. The left press
 * sets both corners to the press point, left moves update the second one, and the left release
 * replaces the corners with the closed outline from RegionOutline and commits.
 */
#include "core/regions/tools/rect_drag_tool.h"

namespace {

void setSecondCorner(Direction& copy, Point p) {
    std::vector<Point>& points = pointList(copy);
    // Grows the list to two points when it is shorter but never shrinks it; pointCount alone
    // limits the points in use to the two corners.
    points.resize(std::max<std::size_t>(points.size(), 2));
    points[1] = p;
    copy.pointCount = 2;
}

}  // namespace

ToolResult RectDragTool::handle(const ToolEvent& e, ToolContext& c) {
    c.BeginRegion(name);
    EditRegion& region = c.region();
    region.shape = ShapeBox;
    Direction& copy = c.copy();
    const bool hasRect = copy.pointCount != 0;
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonLeft) {
                // A rectangle already shown, with finished other than -1, is only redrawn; the
                // press does not start a new one.
                if (hasRect && region.finished != -1) {
                    c.redOutline();
                } else {
                    setPoints(copy, {{e.x, e.y}, {e.x, e.y}});
                    c.erase();
                }
                return ToolResult::Handled;
            }
            if (e.button == ButtonRight) {
                if (!hasRect) return ToolResult::Declined;
                copy.pointCount = 0;
                return ToolResult::Handled;
            }
            return ToolResult::Handled;
        case MouseAction::Move:
            if (e.button != ButtonLeft || !hasRect) return ToolResult::Declined;
            setSecondCorner(copy, {e.x, e.y});
            c.erase();
            c.redOutline();
            return ToolResult::Handled;
        case MouseAction::Up:
            if (e.button != ButtonLeft || !hasRect) return ToolResult::Declined;
            // A release where the press was, such as both at (10, 20), still commits a rectangle
            // of zero size.
            setSecondCorner(copy, {e.x, e.y});
            c.erase();
            setPoints(copy, c.RegionOutline());
            region.shape = ShapeClosed;
            c.redOutline();
            c.commit();
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
