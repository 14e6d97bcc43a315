/*
 * Inserts a vertex into the current copy's outline. A left press on an edge inserts a point there
 * and remembers its index, left drags move it, and the release either commits or puts the point
 * back at its insertion spot. Hovering with no button marks the start vertex of the edge under the
 * pointer. The index in inserted carries the state between events and is checked against the
 * points in use on every call.
 */
#include "core/regions/tools/point_insert_tool.h"

#include "core/regions/tools/outline_edit.h"

namespace {

constexpr int Slack = 2;

}  // namespace

ToolResult PointInsertTool::handle(const ToolEvent& e, ToolContext& c) {
    EditRegion& region = c.region();
    region.shape = ShapeClosed;
    Direction& copy = c.copy();
    // An index from an earlier edit that no longer names a point in use is dropped, so later moves
    // cannot write outside the points in use.
    if (!isPointInUse(copy, inserted)) inserted = -1;
    const Point at{e.x, e.y};
    switch (e.action) {
        case MouseAction::Down: {
            if (e.button != ButtonLeft) return ToolResult::Handled;
            const auto hit = HitEdge(at, pointsInUse(copy), Slack);
            if (!hit) {
                inserted = -1;
                return ToolResult::Declined;
            }
            std::vector<Point>& points = pointList(copy);
            // Cuts the list down to the points in use so the inserted point lands among them;
            // pointCount then counts the one added point.
            points.resize(pointsInUse(copy).size());
            InsertPoint(at, points, hit->to);
            copy.pointCount = static_cast<std::int32_t>(points.size());
            c.erase();
            c.markPoint(points[static_cast<std::size_t>(hit->from)], 5, 5);
            // The spot the inserted point returns to when a button other than the left one is
            // released.
            savedInserted = points[static_cast<std::size_t>(hit->to)];
            inserted = hit->to;
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Move: {
            if (e.button == ButtonLeft) {
                if (inserted < 0) return ToolResult::Declined;
                movePoint(copy, inserted, at, false);
                c.erase();
                c.redOutline();
                return ToolResult::Handled;
            }
            if (e.button != ButtonNone) return ToolResult::Declined;
            const auto points = pointsInUse(copy);
            const auto hit = HitEdge(at, points, Slack);
            if (!hit) return ToolResult::Declined;
            c.erase();
            c.markPoint(points[static_cast<std::size_t>(hit->from)], 5, 4);
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Up:
            if (inserted < 0) return ToolResult::Declined;
            if (e.button == ButtonLeft) {
                // The insertion is an edit like the others: the release commits it.
                c.commit();
                return ToolResult::Handled;
            }
            // The inserted point stays in the outline; only its position goes back.
            movePoint(copy, inserted, savedInserted, false);
            c.erase();
            c.redOutline();
            inserted = -1;
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
