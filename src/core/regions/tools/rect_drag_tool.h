#pragma once

#include "core/regions/tools/tool_context.h"

// Rectangle: drag with the left button from one corner to the opposite one;
// the release commits the 5-point outline, a right press discards it.
class RectDragTool : public RegionTool {
public:
    static inline const QString name = QStringLiteral("四角入力(ドラッグ)");
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;
};
