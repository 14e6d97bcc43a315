#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/model/page.h"
#include "core/model/point.h"

// Where a press lands on a selected outline.
struct OutlineGrip {
    enum class Kind { None, Vertex, Edge, Body };
    Kind kind = Kind::None;
    int index = -1;  // the vertex, or the edge's first vertex (the edge runs to index + 1)
    friend bool operator==(const OutlineGrip&, const OutlineGrip&) = default;
};

// How near a grip a press takes it, in surface pixels, at every zoom.
inline constexpr float GripReach = 6;

// Entry `index` of the page when it is a region with points that can be
// edited (a circle kept as centre and radius cannot); nullptr otherwise.
[[nodiscard]] const Direction* editableRegion(const WorkingPage& page, int index);

// An outline whose last point repeats the first, as every committed region
// is: its last point is not a vertex of its own and follows the first.
[[nodiscard]] bool isClosedOutline(std::span<const Point> points);

// Whether p lies inside the outline (even-odd rule, exact).
[[nodiscard]] bool outlineContains(std::span<const Point> points, Point p);

// The grip under p, vertices first (the nearest within `tolerance` image
// pixels), then edges (within `tolerance`), then the inside.
[[nodiscard]] OutlineGrip gripAt(std::span<const Point> points, Point p, double tolerance);

// The regions of the page under p (inside or within `reach` of the outline),
// in reverse play order (the last drawn first).
[[nodiscard]] std::vector<int> regionsAt(const WorkingPage& page, Point p, double reach);

// The region a click at p selects: the last in play order with a vertex or
// an edge under p, else the last whose inside p is; when `selected` is under
// p too, the one after it in play order from the last (clicking again cycles
// through overlapping regions). -1 when no region is under p.
[[nodiscard]] int regionToSelect(const WorkingPage& page, Point p, int selected, double reach);

// A drag of one grip of a stored outline, in image pixels. It works on a
// copy; the caller stores the result when the drag ends.
class OutlineDrag {
public:
    // Vertex and body grips move what they hold; an edge grip moves the edge
    // (`insertOnEdge` false) or inserts a vertex there and drags it.
    OutlineDrag(std::vector<Point> outline, OutlineGrip grip, Point press, bool insertOnEdge);

    void moveTo(Point p);
    [[nodiscard]] const std::vector<Point>& outline() const { return outline_; }
    [[nodiscard]] const OutlineGrip& grip() const { return grip_; }
    // Whether the outline differs from the one the drag began with.
    [[nodiscard]] bool changed() const;

private:
    void setVertex(int index, Point p);

    std::vector<Point> original_;  // as stored when the drag began
    std::vector<Point> pressed_;   // at the press, with an inserted vertex
    std::vector<Point> outline_;
    OutlineGrip grip_;
    Point press_;
};

// The outline moved by (dx, dy).
[[nodiscard]] std::vector<Point> movedOutline(std::span<const Point> points, int dx, int dy);
