/*
 * Geometry on convex polygons kept as point lists: a cut line from a point and a direction,
 * clipping a piece to one side of a line, and area, containment and bounds. keepBelow walks each
 * edge once, keeps the vertices on or below the line and adds the point where an edge crosses it;
 * keepAbove reuses it with the line negated. Clipping a convex piece by one line leaves a convex
 * piece.
 */
#include "core/detect/convex_piece.h"

#include <algorithm>
#include <cmath>

// The normal (a, b) is `d` turned a quarter and scaled to unit length, and c puts `p` on the line:
// p=(2,0), d=(0,3) gives a=-1, b=0, c=-2.
CutLine lineThrough(QPointF p, QPointF d) {
    const double length = std::hypot(d.x(), d.y());
    const double a = -d.y() / length;
    const double b = d.x() / length;
    return {a, b, a * p.x() + b * p.y()};
}

ConvexPiece keepBelow(const ConvexPiece& piece, const CutLine& line) {
    ConvexPiece kept;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = piece[i];
        const QPointF q = piece[(i + 1) % piece.size()];
        const double sp = line.side(p);
        const double sq = line.side(q);
        // A vertex exactly on the line is kept, and no crossing point is added beside it, so it is
        // not doubled.
        if (sp <= 0) kept.push_back(p);
        // The crossing lies at the fraction sp/(sp-sq) along the edge: sp=2, sq=-2 gives 2/4, the
        // midpoint.
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) kept.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return kept;
}

ConvexPiece keepAbove(const ConvexPiece& piece, const CutLine& line) {
    return keepBelow(piece, {-line.a, -line.b, -line.c});
}

double pieceArea(const ConvexPiece& piece) {
    double twice = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = piece[i];
        const QPointF q = piece[(i + 1) % piece.size()];
        // Shoelace sum: (0,0),(2,0),(2,1),(0,1) sums to 4, so the area is 2; abs makes either
        // winding order work.
        twice += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(twice) / 2;
}

bool pieceContains(const ConvexPiece& piece, QPointF p) {
    bool negative = false;
    bool positive = false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF a = piece[i];
        const QPointF b = piece[(i + 1) % piece.size()];
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        negative = negative || cross < 0;
        positive = positive || cross > 0;
    }
    // Inside when no two edges give cross products of opposite sign, so boundary points count as
    // inside and either winding order works.
    return !(negative && positive);
}

ConvexPiece rectanglePiece(double left, double top, double right, double bottom) {
    // Corners in order top-left, top-right, bottom-right, bottom-left.
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

QRectF pieceBounds(const ConvexPiece& piece) {
    // An empty piece gives a default, null QRectF.
    if (piece.empty()) return {};
    double left = piece[0].x(), right = left, top = piece[0].y(), bottom = top;
    for (const QPointF& p : piece) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
