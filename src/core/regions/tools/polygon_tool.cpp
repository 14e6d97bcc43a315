/*
 * Builds a polygon in the current copy one vertex at a time, appending points and drawing the
 * outline as an open line while it grows. Closing appends a copy of the first vertex and commits.
 * handle keeps the region's shape closed between events, and showOpen switches it to open only for
 * the length of one drawing.
 */
#include "core/regions/tools/polygon_tool.h"

#include "core/regions/region_drawing.h"
#include "core/regions/region_editor.h"

namespace {

// Adds a vertex and shows the outline so far as an open line.
void layVertex(PolygonTool& tool, ToolContext& c, Point p) {
    appendPoint(c.copy(), p);
    tool.showOpen(c);
}

bool onFirstVertex(ToolContext& c, Point p) {
    const Direction& copy = c.copy();
    // Closing by a click needs at least three vertices; reach is GripReach passed through the
    // surface's PtoZ, and the pointer must lie strictly nearer than that to the first vertex.
    if (copy.pointCount < 3 || !copy.points) return false;
    const float reach = c.surface().PtoZ(GripReach);
    return PointDistance(copy.points->front(), p) < reach;
}

// The line from the last vertex to the pointer.
void rubberBand(PolygonTool& tool, ToolContext& c, Point pointer) {
    const auto inUse = pointsInUse(c.copy());
    if (inUse.empty()) return;
    DrawingSurface& surface = c.surface();
    c.erase();
    tool.showOpen(c);
    surface.drawOutline({SurfaceOutline::Form::Polyline, {surface.ZtoP(inUse.back()), surface.ZtoP(pointer)}},
                        RubberBandStyle);
}

}  // namespace

void PolygonTool::showOpen(ToolContext& c) {
    // The shape is set back at once, so the region stays closed for every other step, the commit
    // included.
    c.region().shape = ShapeOpen;
    c.redOutline();
    c.region().shape = ShapeClosed;
}

void PolygonTool::close(ToolContext& c) {
    // Relies on the callers: both reach here only with at least three points, through
    // onFirstVertex or the count test in handle.
    appendPoint(c.copy(), c.copy().points->front());
    c.redOutline();
    c.commit();
}

ToolResult PolygonTool::handle(const ToolEvent& e, ToolContext& c) {
    c.BeginRegion(name);
    EditRegion& region = c.region();
    region.shape = ShapeClosed;
    Direction& copy = c.copy();
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonLeft) {
                if (region.finished == 0 && onFirstVertex(c, {e.x, e.y}))
                    close(c);
                else
                    layVertex(*this, c, {e.x, e.y});
                return ToolResult::Handled;
            }
            // A right press closes only an unfinished region with at least three vertices; with
            // fewer it is declined.
            if (e.button == ButtonRight && region.finished == 0 && copy.pointCount >= 3) {
                close(c);
                return ToolResult::Handled;
            }
            return ToolResult::Declined;
        case MouseAction::Move:
            if (e.button == ButtonNone && region.finished == 0 && copy.pointCount > 0) {
                rubberBand(*this, c, {e.x, e.y});
                return ToolResult::Handled;
            }
            if (e.button != ButtonLeft) return ToolResult::Declined;
            // Each move with the left button held appends the pointer's position, so a drag lays
            // one vertex per event.
            if (region.finished == 0) layVertex(*this, c, {e.x, e.y});
            return ToolResult::Handled;
        case MouseAction::Up:
            return ToolResult::Declined;
    }
    return ToolResult::Handled;
}
