#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model/direction.h"

// How the points of the region being entered are read.
enum RegionShape : std::uint8_t {
    ShapeClosed = 0,  // closed point list
    ShapeOpen = 1,    // open point list
    ShapeBox = 2,     // points 0 and 1 are opposite corners of an axis-parallel rectangle
    ShapeCircle = 3,  // point 0 is the centre, pointCount the negated radius
};

// The region under entry or edit, in image coordinates.
struct EditRegion {
    std::int32_t active = 0;  // 1 from the first region entry on
    std::vector<Direction> copies{Direction{}};
    std::int32_t current = 0;   // index in copies of the copy in use
    std::int16_t finished = 0;  // -1 once committed
    std::uint8_t shape = ShapeClosed;
    QString toolName;  // the drawing tool that began the entry; empty after a commit
    int subCode = 0;   // ToolSubCode when the entry began

    // The copy in use; `copies` grows if `current` ever points past it.
    Direction& currentCopy();
};

// True while a drawing tool has begun a shape that is not committed yet: the
// entry is open and its copy holds points (a circle's negative count, its
// radius, included).
[[nodiscard]] bool regionHalfDrawn(const EditRegion& region);

// The points of a region copy that are in use: none while its count is 0 or
// negative (a circle being dragged keeps only its centre).
[[nodiscard]] std::span<const Point> pointsInUse(const Direction& copy);

// Mutable access to the point list; the list is created if absent.
std::vector<Point>& pointList(Direction& copy);

// Replaces the copy's points by `points`; the count follows.
void setPoints(Direction& copy, std::vector<Point> points);

// Grows the point list by one and stores p at index pointCount.
void appendPoint(Direction& copy, Point p);
