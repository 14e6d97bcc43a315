#pragma once

#include "core/formats/button_set_file.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// A press on a palette button, as opposed to setting a state directly.
constexpr int paletteButtonPress = 255;

// Changes the state of button `index`: `btMode` 255 applies the press rule
// (an independent button toggles; a grouped button goes down and stays
// down), any other value sets that state. A grouped button that did not
// become disabled raises every other non-disabled button of its group.
// Returns the indexes whose face must be painted again, the changed button
// first.
std::vector<int> changeButtonState(std::vector<PaletteButton>& buttons, int index, int btMode);

// The ToolMode a palette button chooses, decided by its tooltip.
[[nodiscard]] int toolModeForTip(const QString& tipText);

// The tool mode that also enables "全て囲む" (the rectangle tool, "レクト判定").
[[nodiscard]] bool toolEnablesEnclose(int toolMode);

// The client size (pixels) that fits the palette to its visible labels: the
// empty margin right and bottom equals the one left and top, which is never
// more than 200 twips.
[[nodiscard]] QSize paletteClientSize(const std::vector<QRect>& visibleLabels);
