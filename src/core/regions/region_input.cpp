/*
 * Routes mouse events, with their coordinates rounded, to the tool picked by the current ToolMode,
 * and manages the one EditRegion that all tools share. Tools reach this object through a
 * ToolContext built for each call. BeginRegion keeps or restarts an entry. FinishRegion turns the
 * current copy into a plain outline. CommitRegion either appends that outline to the working page
 * or, for the banner sub-code, copies that part of the canvas into the banner picture. The cancel,
 * remove-vertex and close helpers act only on a polygon being entered.
 */
#include "core/regions/region_input.h"

#include <QPainter>
#include <initializer_list>

#include "core/geometry/hit_test.h"
#include "core/geometry/outline.h"
#include "core/geometry/rounding.h"
#include "core/regions/region_drawing.h"

namespace {

// Segments used when RegionOutline turns a circle's centre and radius into a polygon.
constexpr int CircleSegments = 32;

// Tries each tool in order until one does not decline. The answer is that of the last tool tried,
// so a chain in which every tool declines answers Declined.
ToolResult runChain(std::initializer_list<RegionTool*> chain, const ToolEvent& event, ToolContext& context) {
    ToolResult result = ToolResult::Handled;
    for (RegionTool* tool : chain) {
        result = tool->handle(event, context);
        if (result != ToolResult::Declined) break;
    }
    return result;
}

}  // namespace

ToolResult RegionInput::RouteCanvasMouse(MouseAction action, int button, int shift, DrawingSurface& surface,
                                         float x, float y) {
    // Rounding is half to even, so 2.5 becomes 2 and 3.5 becomes 4, before any tool sees the
    // event.
    return DispatchToolEvent({action, button, shift, roundHalfEven(x), roundHalfEven(y)}, surface);
}

ToolResult RegionInput::DispatchToolEvent(const ToolEvent& event, DrawingSurface& surface) {
    ToolContext context(*this, surface);
    // Modes 0 and 4 share the polygon tool. Modes 20, 29 and any other unlisted code fall to
    // default and answer Handled without running a tool.
    switch (toolState_.toolMode) {
        case 0:
        case 4:
            return runChain({&polygonTool_}, event, context);
        case 1:
            return runChain({&circleDragTool_}, event, context);
        case 2:
            return runChain({&rectDragTool_}, event, context);
        case 8:
            return runChain({&fixedRectTool_}, event, context);
        default:
            return ToolResult::Handled;
    }
}

// The sub-code takes part in the match, so the same tool switched to or from the banner capture
// starts a fresh entry.
bool RegionInput::BeginRegion(const QString& toolName) {
    if (toolName == region_.toolName && !region_.toolName.isEmpty() &&
        region_.subCode == toolState_.toolSubCode)
        return true;
    region_.toolName = toolName;
    region_.current = 0;
    region_.active = 1;
    region_.finished = 0;
    region_.copies = {Direction{}};
    region_.subCode = toolState_.toolSubCode;
    return false;
}

// pointCount encodes the shape. A box needs its two corner points. A circle keeps its centre with
// the radius negated in pointCount, so a count of -12 means radius 12. Any other shape uses its
// points in use as they are.
std::vector<Point> RegionInput::RegionOutline() {
    const Direction& copy = region_.currentCopy();
    const std::vector<Point> none;
    // A copy without a point list reads as empty instead of dereferencing null.
    const std::vector<Point>& points = copy.points ? *copy.points : none;
    switch (region_.shape) {
        case ShapeBox:
            if (copy.pointCount < 2 || points.size() < 2) return {};
            return RectToPolygon(points[0], points[1]);
        case ShapeCircle:
            // A circle whose count is not yet negative has no radius and yields nothing.
            if (copy.pointCount >= 0 || points.empty()) return {};
            return CircleToPolygon(points[0], -copy.pointCount, CircleSegments);
        default: {
            const auto inUse = pointsInUse(copy);
            return {inUse.begin(), inUse.end()};
        }
    }
}

void RegionInput::FinishRegion(DrawingSurface& surface) {
    // A copy with no points commits nothing and leaves the shape unchanged.
    if (region_.currentCopy().pointCount == 0) return;
    const std::vector<Point> outline = RegionOutline();
    // A box or a circle is committed as its outline, never as corners or a radius.
    if (region_.shape == ShapeBox || region_.shape == ShapeCircle) {
        // The outline is stored and the shape switched before the empty check, so a box with fewer
        // than two corners ends as an empty closed shape.
        setPoints(region_.currentCopy(), outline);
        region_.shape = ShapeClosed;
    }
    if (outline.empty()) return;
    CommitRegion(surface, outline);
}

void RegionInput::CommitRegion(DrawingSurface& surface, std::span<const Point> outline) {
    // The banner capture never reaches the page; it only resets the tool to mode 0 with sub-code
    // 0.
    if (toolState_.toolSubCode == BannerSubCode) {
        captureBanner(surface, outline);
        toolState_.toolMode = 0;
        toolState_.toolSubCode = 0;
        return;
    }
    // finished -1 marks the entry as committed; the circle tool, for one, then takes the next left
    // press as a new centre.
    region_.finished = -1;
    WorkingPage& page = work_.workingPage;
    Direction committed = region_.currentCopy();
    committed.value = toolState_.toolSubCode;
    // The list is first cut or padded to directionCount, with a negative count read as zero, so
    // entries past the used count are dropped before the new one is appended. directionCount is
    // then set to the new size.
    page.directions.resize(static_cast<std::size_t>(std::max(page.directionCount, 0)));
    page.directions.push_back(std::move(committed));
    DrawEditRegion(surface, region_, CommittedStyle);
    page.directionCount = static_cast<std::int32_t>(page.directions.size());
    // Clearing the tool name makes the next BeginRegion start a fresh entry.
    region_.toolName.clear();
}

void RegionInput::captureBanner(DrawingSurface& surface, std::span<const Point> outline) {
    // Image coordinates become surface pixels through ZtoP; subtracting one from the right and
    // bottom makes the inclusive QRect end just before them.
    const Box bounds = PointsBounds(outline);
    const QRect area(QPoint(surface.ZtoP(bounds.left), surface.ZtoP(bounds.top)),
                     QPoint(surface.ZtoP(bounds.right) - 1, surface.ZtoP(bounds.bottom) - 1));
    // The picture is always BannerSize and starts white, so an empty area leaves it blank; a
    // captured area is scaled to fill it whatever its aspect ratio.
    QImage banner(BannerSize, QImage::Format_RGB32);
    banner.fill(Qt::white);
    if (area.width() > 0 && area.height() > 0) {
        QPainter painter(&banner);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), BannerSize), surface.persistentArea(area));
    }
    // With no target attached, the capture is built and then dropped.
    if (banner_) banner_->setBannerPicture(banner);
}

void RegionInput::runEncloseWholeImage(DrawingSurface& surface) {
    ToolContext context(*this, surface);
    encloseWholeImage_.run(context);
}

bool RegionInput::entering() const { return regionHalfDrawn(region_); }

bool RegionInput::cancelEntry(DrawingSurface& surface) {
    // Erasing the surface removes the red outline of the shape being dropped.
    if (!entering()) return false;
    region_.toolName.clear();
    region_.copies = {Direction{}};
    region_.current = 0;
    surface.erase();
    return true;
}

namespace {

bool drawsPolygons(const ToolState& tools) { return tools.toolMode == 0 || tools.toolMode == 4; }

}  // namespace

bool RegionInput::removeLastVertex(DrawingSurface& surface) {
    if (!drawsPolygons(toolState_) || !entering()) return false;
    Direction& copy = region_.currentCopy();
    // With one vertex left, removing it would empty the shape, so the whole entry is cancelled
    // instead.
    if (copy.pointCount <= 1) return cancelEntry(surface);
    // The count is decremented first and the list cut to match, so 4 points become 3; the surface
    // is then redrawn with the shorter open polygon.
    pointList(copy).resize(static_cast<std::size_t>(--copy.pointCount));
    surface.erase();
    ToolContext context(*this, surface);
    polygonTool_.showOpen(context);
    return true;
}

bool RegionInput::closePolygon(DrawingSurface& surface) {
    // With fewer than three vertices the call declines and leaves the entry untouched.
    if (!drawsPolygons(toolState_) || !entering() || region_.currentCopy().pointCount < 3) return false;
    ToolContext context(*this, surface);
    polygonTool_.close(context);
    return true;
}
