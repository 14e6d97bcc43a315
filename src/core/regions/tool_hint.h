#pragma once

#include "core/regions/edit_region.h"
#include "core/regions/tool_state.h"

#include <QString>

// One line for the status bar: the active tool's name and what the next
// click or drag does with it; with a region selected (and nothing half
// drawn), the keys that act on the selection. Empty for a code with no tool.
[[nodiscard]] QString toolHint(const ToolState& tools, bool halfDrawn, bool regionSelected);
