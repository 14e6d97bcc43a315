/*
 * Moves the whole current copy. A left press inside it pushes a duplicate of the copy onto the
 * region's copies, left moves rewrite that duplicate as the earlier copy shifted by the pointer's
 * offset from the press, and the release commits the duplicate or pops it. moveState and grab
 * carry the drag between events.
 */
#include "core/regions/tools/region_move_tool.h"

#include "core/geometry/inside_test.h"

namespace {

constexpr int InsideScale = 100;

// Takes the copy by value and shifts every point in its list, including points past pointCount.
Direction movedBy(Direction copy, std::int32_t dx, std::int32_t dy) {
    if (copy.points)
        for (Point& p : *copy.points) p = {p.x + dx, p.y + dy};
    return copy;
}

}  // namespace

ToolResult RegionMoveTool::handle(const ToolEvent& e, ToolContext& c) {
    EditRegion& region = c.region();
    // Any shape other than closed or open is treated as closed.
    if (region.shape != ShapeClosed && region.shape != ShapeOpen) region.shape = ShapeClosed;
    const auto points = pointsInUse(c.copy());
    // Dragging needs the copy the drag started from, below the current one.
    if (points.empty() || region.current < 1) {
        moveState = -1;
        if (points.empty()) return ToolResult::Declined;
    }
    // Reads region.current on each call, so after the increment on a press it names the copy the
    // drag started from.
    const auto previous = [&region]() -> Direction& {
        return region.copies[static_cast<std::size_t>(region.current - 1)];
    };
    const bool inside = PointInPolygon(points, e.x, e.y, InsideScale);
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonRight) return ToolResult::Declined;
            if (e.button != ButtonLeft) return ToolResult::Handled;
            if (!inside) {
                moveState = -1;
                return ToolResult::Declined;
            }
            c.erase();
            ++region.current;
            // Resizing to current + 1 drops any copies above the new one before the duplicate is
            // stored.
            region.copies.resize(static_cast<std::size_t>(region.current) + 1);
            region.copies[static_cast<std::size_t>(region.current)] = previous();
            grab = {e.x, e.y};
            moveState = 0;
            c.hatchedOutline();
            return ToolResult::Handled;
        case MouseAction::Move:
            if (e.button == ButtonLeft) {
                if (moveState != 0) return ToolResult::Declined;
                // The offset is always taken from the start copy, so moves do not add up: grab
                // (100, 50) and pointer (130, 40) shift every point by (30, -10).
                c.copy() = movedBy(previous(), e.x - grab.x, e.y - grab.y);
                c.erase();
                c.hatchedOutline();
                return ToolResult::Handled;
            }
            if (e.button != ButtonNone) return ToolResult::Declined;
            moveState = -1;
            if (!inside) return ToolResult::Declined;
            c.erase();
            c.hatchedOutline();
            return ToolResult::Handled;
        case MouseAction::Up:
            if (moveState != 0) return ToolResult::Declined;
            if (e.button == ButtonLeft) {
                c.commit();
                return ToolResult::Handled;
            }
            // Puts the duplicate back to the start copy, then steps current down to it.
            c.copy() = previous();
            --region.current;
            c.erase();
            c.redOutline();
            moveState = -1;
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
