#include "core/regions/tools/circle_drag_tool.h"

#include "core/geometry/rounding.h"

void CircleDragTool::setRadius(ToolContext& c, Point p) {
    Direction& copy = c.copy();
    const std::int32_t r = roundHalfEven(PointDistance(copy.points->front(), p));
    copy.pointCount = r == 0 ? -1000 : -r;
}

// Sets the radius at p and commits the circle as its closed outline. The copy
// in use is emptied afterwards, so the editing steps find nothing to edit.
void CircleDragTool::finish(ToolContext& c, Point p) {
    setRadius(c, p);
    c.erase();
    EditRegion& region = c.region();
    region.finished = -1;
    setPoints(c.copy(), c.RegionOutline());
    region.shape = ShapeClosed;
    c.redOutline();
    c.commit();
    region.copies.front().pointCount = 0;
}

ToolResult CircleDragTool::handle(const ToolEvent& e, ToolContext& c) {
    c.BeginRegion(name);
    EditRegion& region = c.region();
    region.shape = ShapeCircle;
    Direction& copy = c.copy();
    const bool dragging = copy.pointCount != 0 && copy.points && !copy.points->empty();
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonLeft) {
                if (dragging && region.finished != -1) {
                    c.redOutline();
                } else {
                    setPoints(copy, {{e.x, e.y}});
                    copy.pointCount = -100;
                    region.finished = 0;
                    c.erase();
                }
                return ToolResult::Handled;
            }
            if (e.button == ButtonRight) {
                if (region.finished != 0) return ToolResult::Declined;
                // A right press during the drag commits the circle as a release
                // would, so a page never holds a circle as centre and radius.
                if (dragging) finish(c, {e.x, e.y});
                return ToolResult::Handled;
            }
            return ToolResult::Handled;
        case MouseAction::Move:
            if (e.button != ButtonLeft) {
                c.redOutline();
                return ToolResult::Declined;
            }
            if (!dragging) return ToolResult::Declined;
            setRadius(c, {e.x, e.y});
            c.erase();
            c.redOutline();
            return ToolResult::Handled;
        case MouseAction::Up:
            if (e.button == ButtonLeft && dragging) {
                finish(c, {e.x, e.y});
                return ToolResult::Handled;
            }
            c.redOutline();
            return ToolResult::Declined;
    }
    return ToolResult::Handled;
}
