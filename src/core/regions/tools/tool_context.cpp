/*
 * Gives tools one entry point per event: each call forwards to the engine's edit region, tool
 * state and region operations, or to the surface the event came from.
 */
#include "core/regions/tools/tool_context.h"

#include "core/regions/region_drawing.h"
#include "core/regions/region_input.h"

EditRegion& ToolContext::region() {
    return engine_.editRegion();
}

int ToolContext::toolSubCode() const {
    return engine_.toolState().toolSubCode;
}

bool ToolContext::BeginRegion(const QString& toolName) {
    return engine_.BeginRegion(toolName);
}

std::vector<Point> ToolContext::RegionOutline() {
    return engine_.RegionOutline();
}

void ToolContext::commit() {
    engine_.FinishRegion(surface_);
}

void ToolContext::redOutline() {
    DrawEditRegion(surface_, region(), RedOutlineStyle);
}
