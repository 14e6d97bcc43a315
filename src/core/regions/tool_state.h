#pragma once

// The active region tool: ToolMode picks the tool, ToolSubCode is 0 normally
// and 55 for the banner capture. One holder lives for the whole program.
struct ToolState {
    int toolMode = 2;
    int toolSubCode = 0;
};

// 移動 (20) and ポイント移動 (29) edit stored regions; the other tools draw.
[[nodiscard]] inline bool editsRegions(const ToolState& tools) {
    return tools.toolMode == 20 || tools.toolMode == 29;
}
