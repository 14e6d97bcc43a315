#pragma once

#include <vector>

#include "core/detect/cell_grid.h"
#include "core/detect/convex_piece.h"

// Small panels set inside the panel `outline`: closed rectangular frames of
// strong cells, each between 3 % and 40 % of the panel's area, top to bottom.
[[nodiscard]] std::vector<ConvexPiece> findInsets(const CellGrid& strong, const ConvexPiece& outline);
