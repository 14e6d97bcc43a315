#pragma once

#include "core/regions/tools/tool_context.h"

// Freehand polygon: each left click, and each pointer move with the left
// button held, lays a vertex; a right click, a click on the first vertex or a
// double click closes the outline and commits it. Between clicks a line runs
// from the last vertex to the pointer.
class PolygonTool : public RegionTool {
public:
    static inline const QString name = QStringLiteral("ポリゴン入力(ドラッグ)");
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;
    // The outline so far as an open line.
    void showOpen(ToolContext& context);
    // Repeats the first vertex at the end and commits.
    void close(ToolContext& context);
};
