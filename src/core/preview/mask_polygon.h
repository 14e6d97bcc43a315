#pragma once

#include "core/model/point.h"
#include "core/preview/preview_phase.h"

#include <QPolygonF>
#include <QRect>
#include <QSize>

#include <vector>

// Turning of `count` points starting at `first` (a closing point equal to
// the first is left out): 1 clockwise on screen (y down), 2 anticlockwise,
// 0 for fewer than three points or no area.
[[nodiscard]] int polygonOrientation(const std::vector<Point>& points, int count, int first);

// Gives every phase its start (the sum of the earlier times) and turns its
// framing polygon into a mask polygon: the frame of the picture (0, 0) to
// `picture`, a zero-width bridge from the frame's left edge to the region's
// leftmost point, and the region. Filled with the even-odd rule it covers
// exactly the part of the picture outside the region. A phase without points
// masks the whole picture.
void buildMaskPolygons(std::vector<PreviewPhase>& phases, QSize picture);

// The polygon cut to `clip` (Sutherland-Hodgman). Every point strictly
// inside `clip` keeps its winding number, so an even-odd fill of the result
// covers there exactly what the whole polygon covers; only the rectangle's
// border may differ, so clip a little outside what must be right. The cut
// points stay unrounded, so the kept edges do not move.
[[nodiscard]] QPolygonF clipPolygonToRect(const std::vector<Point>& polygon, const QRect& clip);
