#pragma once

// The active region tool: ToolMode (the tool code) and ToolSubCode (0, or 55
// for the banner capture). The tool palette and the control panel set them;
// the region input engine reads them.
struct ToolState {
    int toolMode = 2;
    int toolSubCode = 0;
};
