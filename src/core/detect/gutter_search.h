#pragma once

#include <optional>

#include "core/detect/cell_grid.h"
#include "core/detect/convex_piece.h"

// The widest gutter that crosses `piece` from its left side to its right:
// a band of nearly level lines (slanted up to about 20 degrees) with almost
// no occupied cells, content on both sides, and a clear edge (a frame or the
// border of a picture) on each side. The line runs along the band's middle;
// the upper part of the piece is where side() < 0. Upright gutters are found
// by passing the transposed grid and piece.
[[nodiscard]] std::optional<CutLine> findLevelGutter(const CellGrid& occupied, const ConvexPiece& piece);
