#pragma once

#include "core/model/page.h"
#include "core/regions/drawing_surface.h"
#include "core/regions/edit_region.h"

// The styles the program draws regions with.
inline constexpr DrawStyle CommittedStyle{true, 2, 0xFF0000, FillTransparent, 0};  // blue
inline constexpr DrawStyle RedOutlineStyle{false, 2, 255, FillTransparent, 0};     // feedback
inline constexpr DrawStyle ListHoverStyle{false, 4, 255, FillUpwardDiagonal, 255};  // direction list
inline constexpr DrawStyle RubberBandStyle{false, 1, 255, FillTransparent, 0};
inline constexpr DrawStyle SelectedStyle{true, 3, 0x00A5FF, FillTransparent, 0};      // orange

// Draws the current copy of the region under entry by its shape. Nothing
// before the first entry or while the copy has no points.
void DrawEditRegion(DrawingSurface& surface, EditRegion& region, const DrawStyle& style);

// Draws an outline of image points as the selected region: its line in
// `style` and a grip at every vertex (a closed outline's repeated last point
// has none of its own).
void DrawSelectedOutline(DrawingSurface& surface, std::span<const Point> outline, const DrawStyle& style);

// Draws Direction `index` of the working page. Regions with a transparent fill
// are drawn as a polyline through their points (a committed outline repeats
// its first point), with other fills as a filled polygon; a region holding a
// negated radius is drawn as that circle about its point 0. Timing and effect
// entries draw nothing, but a persistent call still refreshes the surface.
void DrawDirection(DrawingSurface& surface, const WorkingPage& page, int index, const DrawStyle& style);
