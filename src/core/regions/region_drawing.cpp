/*
 * Turns the region under entry and the page's directions into outlines on a DrawingSurface,
 * mapping image points to surface pixels through ZtoP. Each outline goes to drawOutline; a
 * persistent drawing is followed by erase, so the view is repainted from the backing image that
 * has just received it and the transient overlay is cleared.
 */
#include "core/regions/region_drawing.h"

#include <cstdlib>

#include "core/regions/region_editor.h"

namespace {

// Each point is rounded on its own by ZtoP, half to even.
std::vector<Point> toSurface(const DrawingSurface& surface, std::span<const Point> points) {
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point& p : points) mapped.push_back(surface.ZtoP(p));
    return mapped;
}

// The radius comes from the negated count: its size is taken in 64 bits so the most negative int32
// still has one, then scaled by the zoom. For example, a count of -10 at zoom 1.5 gives a circle
// of radius 15 about the mapped centre.
SurfaceOutline circleAbout(const DrawingSurface& surface, Point centre, std::int32_t negatedRadius) {
    const float radius =
        static_cast<float>(std::abs(static_cast<std::int64_t>(negatedRadius))) * surface.zoom();
    return {SurfaceOutline::Form::Circle, {surface.ZtoP(centre)}, radius};
}

void draw(DrawingSurface& surface, const SurfaceOutline& outline, const DrawStyle& style) {
    surface.drawOutline(outline, style);
    // After a persistent drawing, erase repaints from the backing image, so the new outline shows
    // and the transient drawing goes.
    if (style.persistent) surface.erase();
}

}  // namespace

void DrawEditRegion(DrawingSurface& surface, EditRegion& region, const DrawStyle& style) {
    if (region.active == 0) return;
    // currentCopy may grow copies, which is why the region is taken by non-const reference.
    const Direction& copy = region.currentCopy();
    // A circle's negative count passes this check; its point list still has to hold the centre.
    if (copy.pointCount == 0 || !copy.points || copy.points->empty()) return;
    switch (region.shape) {
        case ShapeClosed:
            draw(surface, {SurfaceOutline::Form::Polygon, toSurface(surface, pointsInUse(copy))}, style);
            break;
        case ShapeOpen:
            draw(surface, {SurfaceOutline::Form::Polyline, toSurface(surface, pointsInUse(copy))}, style);
            break;
        case ShapeBox:
            // A box needs both corners; points after the first two are ignored.
            if (copy.points->size() < 2) return;
            draw(surface, {SurfaceOutline::Form::Box, toSurface(surface, {copy.points->data(), 2})}, style);
            break;
        case ShapeCircle:
            // The centre is read from the list directly, since pointsInUse gives nothing for a
            // negative count.
            draw(surface, circleAbout(surface, copy.points->front(), copy.pointCount), style);
            break;
        default:
            break;
    }
}

void DrawSelectedOutline(DrawingSurface& surface, std::span<const Point> outline, const DrawStyle& style) {
    if (outline.empty()) return;
    surface.drawOutline({SurfaceOutline::Form::Polyline, toSurface(surface, outline)}, style);
    // A closed outline repeats its first point at the end, so a closed list of 5 points gets 4
    // grips.
    const std::size_t vertices = outline.size() - (isClosedOutline(outline) ? 1 : 0);
    for (std::size_t i = 0; i < vertices; ++i) surface.drawHandle(surface.ZtoP(outline[i]), style.persistent);
}

void DrawDirection(DrawingSurface& surface, const WorkingPage& page, int index, const DrawStyle& style) {
    // The index must lie below both the page's count and the size of its list.
    if (index < 0 || index >= page.directionCount ||
        static_cast<std::size_t>(index) >= page.directions.size())
        return;
    const Direction& d = page.directions[static_cast<std::size_t>(index)];
    if (d.kind != KindRegion) {
        // A persistent call for a timing or effect entry still erases, so the view is refreshed
        // from the backing image.
        if (style.persistent) surface.erase();
        return;
    }
    if (d.pointCount == 0 || !d.points || d.points->empty()) return;
    if (d.pointCount < 0) {
        draw(surface, circleAbout(surface, d.points->front(), d.pointCount), style);
        return;
    }
    // A transparent fill draws only the line, so a polyline is enough; any other fill needs a
    // closed polygon to fill.
    const auto form =
        style.fillStyle == FillTransparent ? SurfaceOutline::Form::Polyline : SurfaceOutline::Form::Polygon;
    draw(surface, {form, toSurface(surface, pointsInUse(d))}, style);
}
