/*
 * Hit testing and dragging of region outlines on the working page. regionsAt collects the editable
 * regions near a point, rejecting most by their bounding box before asking gripAt for a vertex,
 * edge or inside hit. regionToSelect steps through those hits from the region already selected.
 * OutlineDrag keeps the outline as it was pressed and rebuilds the dragged outline from it on
 * every moveTo, so successive moves never add up.
 */
#include "core/regions/region_editor.h"

#include <algorithm>
#include <cmath>

#include "core/directions/direction_list_ops.h"
#include "core/geometry/hit_test.h"
#include "core/regions/edit_region.h"

namespace {

// Squared distance from p to the segment ab, in double precision.
double segmentDistanceSquared(Point p, Point a, Point b) {
    // t is where the foot of the perpendicular from p falls along ab, clamped so that points past
    // either end measure to that end; a segment of zero length measures to a. For example,
    // a=(0,0), b=(10,0), p=(15,3) gives t=1.5, clamped to 1, and a squared distance of 25+9=34.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

double distanceSquared(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The points that are vertices of their own: a closed outline's last point is its first.
int vertexCount(std::span<const Point> points) {
    return static_cast<int>(points.size()) - (isClosedOutline(points) ? 1 : 0);
}

}  // namespace

const Direction* editableRegion(const WorkingPage& page, int index) {
    if (index < 0 || index >= usedDirectionCount(page)) return nullptr;
    const Direction& d = page.directions[static_cast<std::size_t>(index)];
    // Circles (negative count) and regions without points cannot be edited.
    if (!d.isRegion() || d.pointCount <= 0 || !d.points) return nullptr;
    return &d;
}

bool isClosedOutline(std::span<const Point> points) {
    // A single point is never a closed outline.
    return points.size() >= 2 && points.front() == points.back();
}

bool outlineContains(std::span<const Point> points, Point p) {
    bool inside = false;
    const std::size_t n = points.size();
    // Even-odd ray casting: j trails i, so each edge is visited once, including the edge from the
    // last point back to the first.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = points[i], b = points[j];
        // Edges that do not straddle the horizontal line through p are skipped; this also skips
        // horizontal edges, so the division below never divides by zero.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const double crossX = a.x + double(p.y - a.y) * (b.x - a.x) / double(b.y - a.y);
        // Each crossing to the right of p flips the result, so an odd number of crossings means
        // inside.
        if (p.x < crossX) inside = !inside;
    }
    return inside;
}

OutlineGrip gripAt(std::span<const Point> points, Point p, double tolerance) {
    // Squared distances are compared, which avoids square roots.
    const double limit = tolerance * tolerance;
    const int vertices = vertexCount(points);
    int nearest = -1;
    double best = limit;
    for (int i = 0; i < vertices; ++i) {
        const double d = distanceSquared(points[std::size_t(i)], p);
        // With <=, the later of two equally near vertices wins.
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    // A vertex wins over an edge, and an edge over the inside.
    if (nearest >= 0) return {OutlineGrip::Kind::Vertex, nearest};
    // Edge i runs from point i to point i+1. An open outline has no closing edge; a closed one
    // gets it through its repeated last point.
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i)
        if (segmentDistanceSquared(p, points[std::size_t(i)], points[std::size_t(i + 1)]) <= limit)
            return {OutlineGrip::Kind::Edge, i};
    if (outlineContains(points, p)) return {OutlineGrip::Kind::Body, -1};
    return {};
}

std::vector<int> regionsAt(const WorkingPage& page, Point p, double reach) {
    std::vector<int> found;
    // The margin is rounded up, so a region within reach only by a fraction is not rejected by its
    // box.
    const auto margin = static_cast<std::int32_t>(std::ceil(reach));
    // The walk runs from the highest index down, so found lists higher indices first.
    for (int i = usedDirectionCount(page) - 1; i >= 0; --i) {
        const Direction* d = editableRegion(page, i);
        if (!d) continue;
        const std::span<const Point> points = pointsInUse(*d);
        // The box first: most regions are nowhere near the pointer.
        const Box box = PointsBounds(points);
        if (!BoxContains({box.left - margin, box.top - margin, box.right + margin, box.bottom + margin}, p.x, p.y))
            continue;
        if (gripAt(points, p, reach).kind != OutlineGrip::Kind::None) found.push_back(i);
    }
    return found;
}

int regionToSelect(const WorkingPage& page, Point p, int selected, double reach) {
    const std::vector<int> under = regionsAt(page, p, reach);
    if (under.empty()) return -1;
    const auto at = std::find(under.begin(), under.end(), selected);
    // When the selected region is among the hits, the next one after it is chosen, wrapping to the
    // first: with hits [7, 4, 2] and 2 selected, the result is 7, so repeated clicks cycle.
    if (at != under.end()) return at + 1 == under.end() ? under.front() : *(at + 1);
    // A vertex or an edge under the pointer is a narrower aim than an inside.
    for (const int index : under)
        if (gripAt(pointsInUse(*editableRegion(page, index)), p, reach).kind != OutlineGrip::Kind::Body) return index;
    return under.front();
}

OutlineDrag::OutlineDrag(std::vector<Point> outline, OutlineGrip grip, Point press, bool insertOnEdge)
    : original_(outline), pressed_(std::move(outline)), grip_(grip), press_(press) {
    // Taking an edge with insertOnEdge adds a vertex at the press point after the edge's first
    // point and drags it as a vertex; for example, edge 2 becomes vertex 3. original_ lacks that
    // vertex, so changed() is true even before any move.
    if (grip_.kind == OutlineGrip::Kind::Edge && insertOnEdge) {
        grip_ = {OutlineGrip::Kind::Vertex, grip_.index + 1};
        pressed_.insert(pressed_.begin() + grip_.index, press);
    }
    outline_ = pressed_;
}

void OutlineDrag::setVertex(int index, Point p) {
    outline_[std::size_t(index)] = p;
    // A closed outline stays closed: its last point follows the first.
    if (index == 0 && isClosedOutline(pressed_)) outline_.back() = p;
}

void OutlineDrag::moveTo(Point p) {
    // The offset from the press point is applied to the pressed positions, not to the last dragged
    // ones.
    const int dx = p.x - press_.x, dy = p.y - press_.y;
    const auto shifted = [&](int i) {
        const Point q = pressed_[std::size_t(i)];
        return Point{q.x + dx, q.y + dy};
    };
    outline_ = pressed_;
    switch (grip_.kind) {
        case OutlineGrip::Kind::Vertex:
            setVertex(grip_.index, shifted(grip_.index));
            break;
        case OutlineGrip::Kind::Edge: {
            const int last = static_cast<int>(pressed_.size()) - 1;
            // Dragging an edge moves both of its end points by the same offset.
            const int to = grip_.index + 1;
            setVertex(grip_.index, shifted(grip_.index));
            // The closing edge ends at the repeated first point.
            setVertex(to == last && isClosedOutline(pressed_) ? 0 : to, shifted(to));
            break;
        }
        case OutlineGrip::Kind::Body:
            // Dragging the inside moves every point, the repeated last one included.
            outline_ = movedOutline(pressed_, dx, dy);
            break;
        case OutlineGrip::Kind::None:
            break;
    }
}

// Compared with the outline as given, before any inserted vertex.
bool OutlineDrag::changed() const { return outline_ != original_; }

std::vector<Point> movedOutline(std::span<const Point> points, int dx, int dy) {
    std::vector<Point> moved;
    moved.reserve(points.size());
    // A plain shift by dx and dy; nothing limits the result to the image.
    for (const Point& q : points) moved.push_back({q.x + dx, q.y + dy});
    return moved;
}
