#pragma once

// The active region tool: ToolMode picks the tool, ToolSubCode is 0 normally
// and 55 for the banner capture. One holder lives for the whole program.
struct ToolState {
    int toolMode = 2;
    int toolSubCode = 0;
};
