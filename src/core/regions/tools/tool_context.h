#pragma once

#include <QString>
#include <vector>

#include "core/geometry/hit_test.h"
#include "core/regions/drawing_surface.h"
#include "core/regions/edit_region.h"
#include "core/regions/tool_event.h"

class RegionInput;

// What a tool works with during one event: the engine's EditRegion and
// operations, and the surface the event came from.
class ToolContext {
public:
    ToolContext(RegionInput& engine, DrawingSurface& surface) : engine_(engine), surface_(surface) {}

    EditRegion& region();
    Direction& copy() { return region().currentCopy(); }
    [[nodiscard]] int toolSubCode() const;
    DrawingSurface& surface() { return surface_; }

    bool BeginRegion(const QString& toolName);
    [[nodiscard]] std::vector<Point> RegionOutline();
    // Commits the current copy (FinishRegion).
    void commit();

    void erase() { surface_.erase(); }
    // DrawEditRegion of the current copy, transient red, transparent.
    void redOutline();

private:
    RegionInput& engine_;
    DrawingSurface& surface_;
};

// One region tool: answers each event with handled or declined.
class RegionTool {
public:
    virtual ~RegionTool() = default;
    virtual ToolResult handle(const ToolEvent& event, ToolContext& context) = 0;
};
