/*
 * Pulls each side of a convex piece inwards onto the panel edge found in the occupied cell grid,
 * then cuts the piece along that line. For each side, a SideScan holds the side's corner, its
 * direction, the normal pointing at the centroid and the distance to it. fitSide tries every tilt
 * in Turns and steps the line inward one cell at a time, asking lineShare how much of it is
 * occupied. Each cut is made on the outline that earlier sides already shrank, but every scan is
 * taken against the original piece. If a cut leaves fewer than three points, the original piece is
 * returned.
 */
#include "core/detect/panel_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Slopes in cells across per cell along the side, tried from no tilt outwards; the largest, 0.035,
// is about two degrees.
constexpr std::array<double, 9> Turns = {0, 0.008, -0.008, 0.016, -0.016, 0.025, -0.025, 0.035, -0.035};
// A line counts as an edge when at least half of its seen samples are occupied.
constexpr double EdgeShare = 0.5;
constexpr double ExtentShare = 0.08;
constexpr double Step = 1.5;  // cells between samples along a side

QPointF centroid(const ConvexPiece& piece) {
    QPointF sum;
    for (const QPointF& p : piece) sum += p;
    return sum / static_cast<double>(piece.size());
}

struct SideScan {
    QPointF start;   // the side's first corner
    QPointF along;   // unit vector along the side
    QPointF inward;  // unit normal towards the inside
    double length = 0;
    double depth = 0;  // how far inwards to look
};

// The occupied share of the line `offset` cells inside the side, turned by `turn`.
double lineShare(const CellGrid& grid, const ConvexPiece& piece, const SideScan& side, double offset, double turn) {
    int seen = 0;
    int hits = 0;
    int samples = 0;
    const double margin = std::min(side.length * 0.04, 6.0);
    // The margin keeps samples off the corners: a side of length 100 gets margin 4 and samples at
    // 4, 5.5, … up to 95.5.
    for (double s = margin; s <= side.length - margin; s += Step) {
        ++samples;
        // The 0.5 puts the sample in the middle of the cell row; the turn shifts each sample by
        // its distance from the side's midpoint, so with turn 0.008 on a side of 100 the ends move
        // by ±0.4 cells.
        const QPointF q = side.start + side.along * s + side.inward * (offset + 0.5 + turn * (s - side.length / 2));
        const int x = static_cast<int>(std::floor(q.x()));
        const int y = static_cast<int>(std::floor(q.y()));
        if (!grid.inside(x, y) || !pieceContains(piece, q)) continue;
        ++seen;
        hits += grid.at(x, y) ? 1 : 0;
    }
    // Returns -1 when fewer than half the samples fall inside both the grid and the piece; -1 is
    // below both thresholds, so such a line never qualifies.
    if (seen * 2 < samples || seen == 0) return -1;
    return double(hits) / seen;
}

struct SideFit {
    double offset = 0;
    double turn = 0;
};

SideFit fitSide(const CellGrid& grid, const ConvexPiece& piece, const SideScan& side) {
    std::optional<SideFit> best;
    for (const double turn : Turns) {
        // A later turn only wins if it finds an edge strictly nearer the side, so ties keep the
        // smaller tilt that was tried first.
        const double limit = best ? best->offset : side.depth;
        for (double k = 0; k < limit; k += 1) {
            if (lineShare(grid, piece, side, k, turn) >= EdgeShare) {
                best = SideFit{k, turn};
                break;
            }
        }
    }
    if (best) return *best;
    // Fallback with no tilt: the first line showing any real content (8%) marks the extent.
    for (double k = 0; k < side.depth; k += 1)
        if (lineShare(grid, piece, side, k, 0) >= ExtentShare) return {k, 0};
    // Offset 0 and no turn leave the side where it is.
    return {};
}

}  // namespace

ConvexPiece fitPanelOutline(const CellGrid& occupied, const ConvexPiece& piece) {
    if (piece.size() < 3) return piece;
    const QPointF middle = centroid(piece);
    ConvexPiece outline = piece;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = piece[i];
        const QPointF q = piece[(i + 1) % piece.size()];
        SideScan side;
        side.length = std::hypot(q.x() - p.x(), q.y() - p.y());
        // Sides shorter than two cells are too short to sample and stay as they are.
        if (side.length < 2) continue;
        side.start = p;
        side.along = (q - p) / side.length;
        side.inward = QPointF(-side.along.y(), side.along.x());
        const double toMiddle = QPointF::dotProduct(middle - p, side.inward);
        if (toMiddle < 0) side.inward = -side.inward;
        // The scan depth is the side's distance to the centroid, so a side never moves past the
        // middle.
        side.depth = std::abs(toMiddle);
        const SideFit fit = fitSide(occupied, piece, side);
        // The cut passes through the side's midpoint shifted inward by the offset, with the same
        // tilt lineShare sampled along.
        const QPointF through = p + side.along * (side.length / 2) + side.inward * fit.offset;
        const CutLine line = lineThrough(through, side.along + side.inward * fit.turn);
        // Keeps whichever half holds the centroid.
        outline = line.side(middle) <= 0 ? keepBelow(outline, line) : keepAbove(outline, line);
        if (outline.size() < 3) return piece;
    }
    return outline;
}
