#pragma once

#include "core/detect/cell_grid.h"
#include "core/detect/convex_piece.h"

// The outline of the panel in `piece`: each side of the piece moves inwards,
// turning by up to about two degrees, until it lies on the panel's edge (a
// line mostly occupied: a frame or the border of a picture); a side that
// finds no edge stops at the extent of what is there. A side on the page
// border stays there when the picture runs off the page.
[[nodiscard]] ConvexPiece fitPanelOutline(const CellGrid& occupied, const ConvexPiece& piece);
