#pragma once

#include "core/regions/tools/tool_context.h"

// Circle: the left press sets the centre, dragging sets the radius, the
// release commits the 33-point outline. A release on the centre gives radius 1000.
class CircleDragTool : public RegionTool {
public:
    static inline const QString name = QStringLiteral("円入力(ドラッグ)");
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    void setRadius(ToolContext& c, Point p);
    void finish(ToolContext& c, Point p);
};
