/*
 * Commits a rectangle over the whole visible surface, entered as if drawn with the rectangle tool.
 * The surface's size in pixels is converted to image coordinates, the two corners are expanded to
 * a closed outline, and the result is drawn and committed.
 */
#include "core/regions/tools/enclose_whole_image.h"

#include "core/geometry/rounding.h"
#include "core/regions/tools/rect_drag_tool.h"

void EncloseWholeImage::run(ToolContext& c) {
    c.BeginRegion(RectDragTool::name);
    EditRegion& region = c.region();
    region.shape = ShapeBox;
    DrawingSurface& surface = c.surface();
    const QSize size = surface.size();
    const std::int32_t w = roundHalfEven(surface.PtoZ(static_cast<float>(size.width())));
    const std::int32_t h = roundHalfEven(surface.PtoZ(static_cast<float>(size.height())));
    // The corners are set first, so RegionOutline, reading ShapeBox, builds the outline from them.
    setPoints(c.copy(), {{1, 1}, {w, h}});
    setPoints(c.copy(), c.RegionOutline());
    region.shape = ShapeClosed;
    c.erase();
    c.redOutline();
    c.commit();
}
