#pragma once

#include <Qt>

// The button and modifier codes the region tools use, from Qt's flags:
// buttons left 1, right 2, middle 4 (combinations add up); modifiers shift 1,
// control 2, alt 4.
[[nodiscard]] int buttonCode(Qt::MouseButtons buttons);
[[nodiscard]] int shiftCode(Qt::KeyboardModifiers modifiers);
