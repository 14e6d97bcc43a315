#pragma once

#include <cstdint>

// A mouse event as the region tools see it, in image coordinates.
enum class MouseAction { Down, Move, Up };

// Button codes: left 1, right 2, none 0; other values are combinations.
inline constexpr int ButtonNone = 0;
inline constexpr int ButtonLeft = 1;
inline constexpr int ButtonRight = 2;
// Modifier mask: shift 1, control 2, alt 4.
inline constexpr int ShiftKey = 1;
inline constexpr int ControlKey = 2;
inline constexpr int AltKey = 4;

struct ToolEvent {
    MouseAction action = MouseAction::Move;
    int button = ButtonNone;
    int shift = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A handler's answer: declined lets the next handler of a chain try the event.
enum class ToolResult : std::int16_t { Handled = 0, Declined = -1 };
