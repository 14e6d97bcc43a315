#pragma once

#include "core/regions/tools/tool_context.h"

// Freehand polygon: each left click, and each pointer move with the left
// button held, lays a vertex; a right click closes the outline and commits it.
class PolygonTool : public RegionTool {
public:
    static inline const QString name = QStringLiteral("ポリゴン入力(ドラッグ)");
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;
};
