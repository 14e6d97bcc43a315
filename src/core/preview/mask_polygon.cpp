/*
 * Builds and cuts the preview's mask polygons. The orientation test picks the direction in which
 * the picture's corners are walked. The mask joins frame and region through a doubled leg at the
 * region's leftmost point, and phase starts are summed while the masks are built. The clip then
 * cuts a mask to a rectangle, one side per pass.
 */
#include "core/preview/mask_polygon.h"

#include <algorithm>
#include <cstdint>

int polygonOrientation(const std::vector<Point>& points, int count, int first) {
    // A span outside the vector counts as having no area, so nothing is read past the end.
    if (first < 0 || count <= 0 || static_cast<std::size_t>(first) + count > points.size()) return 0;
    const auto q = [&](int i) { return points[static_cast<std::size_t>(first + i)]; };
    // A closing point that repeats the first is dropped, so a square given as five points counts
    // as four.
    const int k = q(count - 1) == q(0) ? count - 1 : count;
    if (k < 3) return 0;
    const double x0 = q(0).x;
    const double y0 = q(0).y;
    double s = 0;
    // A shoelace sum taken relative to the first point, in double so large coordinate products
    // cannot overflow. For (0,0), (10,0), (10,10): i=2 adds 10*10=100, the closing term adds
    // 10*0=0, s=100, so the result is 1 (clockwise with y down).
    for (int i = 2; i <= k - 1; ++i) s += (q(i - 1).x - x0) * (double(q(i).y) - q(i - 2).y);
    s += (q(k - 1).x - x0) * (y0 - q(k - 2).y);
    return s > 0 ? 1 : s < 0 ? 2 : 0;
}

namespace {

std::vector<Point> maskAround(const std::vector<Point>& region, QSize picture) {
    const std::int32_t left = 0, top = 0, right = picture.width(), bottom = picture.height();
    // An empty region gives just the frame, which masks the whole picture.
    if (region.empty()) return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};

    const auto leftmost = std::min_element(region.begin(), region.end(),
                                           [](const Point& a, const Point& b) { return a.x < b.x; });
    const Point p = *leftmost;
    // The frame is walked in the region's own turning sense. A result of 0 is treated like
    // anticlockwise.
    const bool clockwise = polygonOrientation(region, static_cast<int>(region.size()), 0) == 1;
    const std::vector<Point> corners =
        clockwise ? std::vector<Point>{{left, top}, {right, top}, {right, bottom}, {left, bottom}}
                  : std::vector<Point>{{left, bottom}, {right, bottom}, {right, top}, {left, top}};

    // The order is: the region up to its leftmost point (the first such point on ties), a leg left
    // to the frame's edge, the four corners, the same leg back, the leftmost point again, then the
    // rest. A 4-point region gives 11 points, hence the reserve of 7 more.
    std::vector<Point> mask(region.begin(), leftmost + 1);
    mask.reserve(region.size() + 7);
    mask.push_back({left, p.y});
    mask.insert(mask.end(), corners.begin(), corners.end());
    mask.push_back({left, p.y});
    mask.push_back(p);
    mask.insert(mask.end(), leftmost + 1, region.end());
    return mask;
}

}  // namespace

void buildMaskPolygons(std::vector<PreviewPhase>& phases, QSize picture) {
    // Running sums: times 100, 200 and 50 give starts 0, 100 and 300.
    std::int64_t start = 0;
    for (PreviewPhase& phase : phases) {
        phase.start = start;
        start += phase.time;
        phase.maskPoints = maskAround(phase.maskPoints, picture);
    }
}

namespace {

struct Edge {
    // Inside test and crossing point for one side of the clip rectangle.
    bool (*inside)(double x, double y, const QRectF& r);
    QPointF (*cross)(const QPointF& a, const QPointF& b, const QRectF& r);
};

// Called only when a and b lie on opposite sides of x, so their x values differ and the division
// is defined; atY works the same way for y.
QPointF atX(const QPointF& a, const QPointF& b, double x) {
    return {x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())};
}
QPointF atY(const QPointF& a, const QPointF& b, double y) {
    return {a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y};
}

// The four passes cut along the left, right, top and bottom sides, in that order.
const Edge edges[] = {
    {[](double x, double, const QRectF& r) { return x >= r.left(); },
     [](const QPointF& a, const QPointF& b, const QRectF& r) { return atX(a, b, r.left()); }},
    {[](double x, double, const QRectF& r) { return x <= r.right(); },
     [](const QPointF& a, const QPointF& b, const QRectF& r) { return atX(a, b, r.right()); }},
    {[](double, double y, const QRectF& r) { return y >= r.top(); },
     [](const QPointF& a, const QPointF& b, const QRectF& r) { return atY(a, b, r.top()); }},
    {[](double, double y, const QRectF& r) { return y <= r.bottom(); },
     [](const QPointF& a, const QPointF& b, const QRectF& r) { return atY(a, b, r.bottom()); }},
};

// For each side from the previous point to the current one (wrapping from last to first), the
// crossing is added when the side changes from inside to outside or back, then the current point
// is added when it is inside.
QPolygonF clipByEdge(const QPolygonF& in, const Edge& edge, const QRectF& r) {
    QPolygonF out;
    out.reserve(in.size() + 4);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF& current = in[i];
        const QPointF& previous = in[(i + in.size() - 1) % in.size()];
        const bool currentIn = edge.inside(current.x(), current.y(), r);
        const bool previousIn = edge.inside(previous.x(), previous.y(), r);
        if (currentIn != previousIn) out << edge.cross(previous, current, r);
        if (currentIn) out << current;
    }
    return out;
}

}  // namespace

QPolygonF clipPolygonToRect(const std::vector<Point>& polygon, const QRect& clip) {
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(polygon.size()));
    for (const Point& p : polygon) shape << QPointF(p.x, p.y);
    // The rectangle's far edges as coordinates, not QRect's last pixel.
    const QRectF r(clip.x(), clip.y(), clip.width(), clip.height());
    for (const Edge& edge : edges) {
        // Once nothing is left, the remaining passes are skipped.
        if (shape.isEmpty()) break;
        shape = clipByEdge(shape, edge, r);
    }
    return shape;
}
