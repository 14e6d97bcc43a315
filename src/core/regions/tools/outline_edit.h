#pragma once

#include "core/model/direction.h"

// Point edits on a region copy that keep a closed outline closed: a committed
// outline repeats point 0 as its last point, and moving either of the two
// moves the other with it, so dragging a corner or an edge that touches the
// start never leaves the outline open.

// Whether the copy's last point in use is a copy of point 0.
[[nodiscard]] bool isClosedOutline(const Direction& copy);

// Sets point `index` to p; with `closed`, its twin at the other end follows.
void movePoint(Direction& copy, int index, Point p, bool closed);

// Whether `index` names a point in use.
[[nodiscard]] bool isPointInUse(const Direction& copy, int index);
