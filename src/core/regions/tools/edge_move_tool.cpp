/*
 * Lets a left drag move one edge of the current copy. The press finds an edge within Slack and
 * saves both end points and the press point. Each move puts both ends at their saved positions
 * plus the pointer's offset from the press. A left release commits; any other release restores the
 * edge. Between events the tool keeps the edge's indices, the saved points and whether the outline
 * was closed at the press. With no button held, the edge under the pointer is highlighted.
 */
#include "core/regions/tools/edge_move_tool.h"

#include "core/regions/tools/outline_edit.h"

namespace {

// Distance within which a point counts as on an edge, in the same units as the outline's points.
constexpr int Slack = 2;

Point offset(Point p, Point to, Point from) {
    return {p.x + to.x - from.x, p.y + to.y - from.y};
}

}  // namespace

ToolResult EdgeMoveTool::handle(const ToolEvent& e, ToolContext& c) {
    EditRegion& region = c.region();
    // Any other shape, such as a box or a circle, is edited as closed.
    if (region.shape != ShapeClosed && region.shape != ShapeOpen) region.shape = ShapeClosed;
    Direction& copy = c.copy();
    // Indices that no longer name points in use cancel any drag in progress.
    if (!isPointInUse(copy, edgeFrom) || !isPointInUse(copy, edgeTo)) edgeFrom = -1;
    const auto points = pointsInUse(copy);
    const Point at{e.x, e.y};
    switch (e.action) {
        case MouseAction::Down: {
            if (e.button == ButtonRight) return ToolResult::Declined;
            if (e.button != ButtonLeft) return ToolResult::Handled;
            const auto hit = HitEdge(at, points, Slack);
            if (!hit) {
                edgeFrom = -1;
                return ToolResult::Declined;
            }
            const Point from = points[static_cast<std::size_t>(hit->from)];
            const Point to = points[static_cast<std::size_t>(hit->to)];
            c.highlightEdge(from, to);
            edgeSaved = {from, to, at};
            edgeFrom = hit->from;
            edgeTo = hit->to;
            // Recorded once at the press and passed to every movePoint of the drag.
            closed = isClosedOutline(copy);
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Move: {
            if (e.button == ButtonLeft) {
                if (edgeFrom < 0) return ToolResult::Declined;
                // Offsets come from the saved points, not the current ones, so moves do not add
                // up: pressing at (10, 10) and moving to (13, 8) shifts both ends by (3, -2).
                movePoint(copy, edgeFrom, offset(edgeSaved[0], at, edgeSaved[2]), closed);
                movePoint(copy, edgeTo, offset(edgeSaved[1], at, edgeSaved[2]), closed);
                c.erase();
                c.redOutline();
                return ToolResult::Handled;
            }
            if (e.button != ButtonNone) return ToolResult::Declined;
            const auto hit = HitEdge(at, points, Slack);
            if (!hit) return ToolResult::Declined;
            c.highlightEdge(points[static_cast<std::size_t>(hit->from)],
                            points[static_cast<std::size_t>(hit->to)]);
            c.redOutline();
            return ToolResult::Handled;
        }
        case MouseAction::Up:
            if (edgeFrom < 0) return ToolResult::Declined;
            if (e.button == ButtonLeft) {
                c.commit();
                return ToolResult::Handled;
            }
            // A release with any button other than left restores both ends and ends the drag.
            movePoint(copy, edgeFrom, edgeSaved[0], closed);
            movePoint(copy, edgeTo, edgeSaved[1], closed);
            c.erase();
            c.redOutline();
            edgeFrom = -1;
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
