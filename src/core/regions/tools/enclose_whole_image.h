#pragma once

#include "core/regions/tools/tool_context.h"

// "全て囲む": one rectangle from (1, 1) to the page image's width and height,
// taken from the surface's size, committed as a closed 5-point outline.
class EncloseWholeImage {
public:
    void run(ToolContext& context);
};
