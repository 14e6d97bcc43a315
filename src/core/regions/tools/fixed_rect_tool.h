#pragma once

#include "core/regions/tools/tool_context.h"

// A rectangle of fixed size follows the pointer; a left click commits it.
// With ToolSubCode 55 it is the banner rectangle: 80 × 60, larger with
// modifier keys, always 4 : 3.
class FixedRectTool : public RegionTool {
public:
    static inline const QString name = QStringLiteral("四角入力(ドラッグ)固定");
    ToolResult handle(const ToolEvent& event, ToolContext& context) override;

private:
    void place(ToolContext& c, const ToolEvent& e, bool press);

    std::int32_t fixedHalfWidth = 0;
    std::int32_t fixedHalfHeight = 0;
};
