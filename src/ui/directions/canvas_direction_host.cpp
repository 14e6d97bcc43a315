/*
 * Carries out the direction list's requests on the work canvas: page picture size and miniature,
 * redraws, emptying the edit region, and one direction drawn as a hover overlay.
 */
#include "ui/directions/canvas_direction_host.h"

#include <utility>

#include "core/regions/region_drawing.h"
#include "ui/canvas/work_canvas.h"

QSize CanvasDirectionHost::pageImageSize() const {
    return canvas_.surface().pagePicture().size();
}

void CanvasDirectionHost::redrawWorkCanvas() {
    canvas_.RedrawWorkCanvas();
}

void CanvasDirectionHost::resetEditRegion() {
    // Zero points empty the edit region's current copy.
    canvas_.regionInput().editRegion().currentCopy().pointCount = 0;
}

void CanvasDirectionHost::showHoverOverlay(int index) {
    CanvasSurface& surface = canvas_.surface();
    // Erased first, so only the hovered direction shows.
    surface.erase();
    DrawDirection(surface, page_, index, ListHoverStyle);
    hoverShown_ = true;
}

void CanvasDirectionHost::hideHoverOverlay() {
    // Erases only after an overlay was drawn, so repeated leaves leave the surface alone.
    if (!std::exchange(hoverShown_, false)) return;
    canvas_.surface().erase();
}

QImage CanvasDirectionHost::pagePreview(int side) {
    return miniature_.of(canvas_.surface().pagePicture(), side);
}
