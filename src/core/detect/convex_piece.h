#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

// A convex polygon in cell coordinates (corners in order, not closed): a
// piece of the page between gutters, or a panel's outline.
using ConvexPiece = std::vector<QPointF>;

// The straight line a*x + b*y = c with (a, b) of unit length.
struct CutLine {
    double a = 0;
    double b = 1;
    double c = 0;
    [[nodiscard]] double side(QPointF p) const { return a * p.x() + b * p.y() - c; }
};

// The line through `p` in direction `d` (not zero); its positive side is to
// one side of `d`; which one follows from the sign of the normal (-d.y, d.x).
[[nodiscard]] CutLine lineThrough(QPointF p, QPointF d);

// The part of `piece` where line.side(p) <= 0.
[[nodiscard]] ConvexPiece keepBelow(const ConvexPiece& piece, const CutLine& line);

// The part of `piece` where line.side(p) >= 0.
[[nodiscard]] ConvexPiece keepAbove(const ConvexPiece& piece, const CutLine& line);

[[nodiscard]] double pieceArea(const ConvexPiece& piece);

// The least rectangle holding the piece.
[[nodiscard]] QRectF pieceBounds(const ConvexPiece& piece);

[[nodiscard]] bool pieceContains(const ConvexPiece& piece, QPointF p);

// The axis-parallel rectangle as a piece, corners clockwise on screen from
// the top left.
[[nodiscard]] ConvexPiece rectanglePiece(double left, double top, double right, double bottom);
