#pragma once

#include <QImage>

#include "core/detect/cell_grid.h"

// A reduced copy of a page as the panel search sees it: one cell per
// `scale` x `scale` block of page pixels (the last row and column of blocks
// may be partial), so cell coordinates times `scale` are page pixels.
struct InkMap {
    int width = 0;
    int height = 0;
    int scale = 1;
    // Cells that differ from the page background or are enclosed by such
    // cells (the inside of a framed panel counts even where it is blank).
    CellGrid occupied;
    // The share of the page border in the background colour: a picture that
    // runs off the page all round leaves little.
    double borderBackground = 1;
    // Cells that contrast strongly with the background: frame lines.
    CellGrid strong;
};

// Longest side of the reduced copy the search works on.
inline constexpr int InkMapLongSide = 1000;

// Builds the map of a non-null page. The background is the commonest colour
// round the page border.
[[nodiscard]] InkMap buildInkMap(const QImage& page);
