#pragma once

#include <span>
#include <vector>

#include "core/model/work.h"
#include "core/regions/banner_target.h"
#include "core/regions/edit_region.h"
#include "core/regions/tool_event.h"
#include "core/regions/tool_state.h"
#include "core/regions/tools/circle_drag_tool.h"
#include "core/regions/tools/enclose_whole_image.h"
#include "core/regions/tools/fixed_rect_tool.h"
#include "core/regions/tools/polygon_tool.h"
#include "core/regions/tools/rect_drag_tool.h"

// The region input engine: hands the canvas's mouse events to the tools of
// the current ToolMode, keeps the EditRegion and commits finished regions to
// the working page as new Directions.
class RegionInput {
public:
    static constexpr int BannerSubCode = 55;
    static constexpr QSize BannerSize{80, 60};

    RegionInput(Work& work, ToolState& toolState) : work_(work), toolState_(toolState) {}

    // x and y in image coordinates, unrounded; they are rounded half to even.
    ToolResult RouteCanvasMouse(MouseAction action, int button, int shift, DrawingSurface& surface, float x,
                                float y);
    // Runs the handler chain of the current ToolMode: the next handler runs
    // only when the previous one declined. Codes without tools answer handled.
    ToolResult DispatchToolEvent(const ToolEvent& event, DrawingSurface& surface);

    // Called by the drawing tools before every event. Keeps the entry and
    // answers true when the same tool with the same sub-code is still entering;
    // otherwise starts a fresh entry, dropping an unfinished one.
    bool BeginRegion(const QString& toolName);
    // Commits the current copy when it has points.
    void FinishRegion(DrawingSurface& surface);
    // The current copy as a plain point list: boxes as their 5-point outline,
    // circles as 33 points; empty when it has no points.
    [[nodiscard]] std::vector<Point> RegionOutline();
    // Appends the current copy to the working page and draws it in blue, or,
    // with ToolSubCode 55, copies the outlined part of the canvas into the
    // banner picture and returns to ToolMode 0.
    void CommitRegion(DrawingSurface& surface, std::span<const Point> outline);

    // "全て囲む".
    void runEncloseWholeImage(DrawingSurface& surface);

    // A drawing tool holds a shape begun and not yet committed.
    [[nodiscard]] bool entering() const;
    // Drops the shape being drawn; false when there is none.
    bool cancelEntry(DrawingSurface& surface);
    // The polygon being drawn loses its last vertex (the shape goes with its
    // only one); false when no polygon is being drawn.
    bool removeLastVertex(DrawingSurface& surface);
    // Closes and commits the polygon being drawn when it has three vertices.
    bool closePolygon(DrawingSurface& surface);

    EditRegion& editRegion() { return region_; }
    ToolState& toolState() { return toolState_; }
    // The banner capture's destination; none until the posting dialog attaches one.
    void setBannerTarget(BannerTarget* target) { banner_ = target; }

private:
    void captureBanner(DrawingSurface& surface, std::span<const Point> outline);

    Work& work_;
    ToolState& toolState_;
    EditRegion region_;
    BannerTarget* banner_ = nullptr;

    PolygonTool polygonTool_;
    CircleDragTool circleDragTool_;
    RectDragTool rectDragTool_;
    FixedRectTool fixedRectTool_;
    EncloseWholeImage encloseWholeImage_;
};
