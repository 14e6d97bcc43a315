#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/geometry/rounding.h"
#include "core/model/point.h"

// Interior of a drawn outline.
enum FillStyle : int {
    FillSolid = 0,
    FillTransparent = 1,
    FillHorizontal = 2,
    FillVertical = 3,
    FillUpwardDiagonal = 4,
    FillDownwardDiagonal = 5,
    FillCross = 6,
    FillDiagonalCross = 7,
};

// The five parameters of every outline drawing. Colours are 0x00BBGGRR.
struct DrawStyle {
    bool persistent = false;  // into the backing image (true) or the transient overlay
    int penWidth = 1;
    std::int32_t colour = 0;
    int fillStyle = FillTransparent;
    std::int32_t fillColour = 0;
    bool dashed = false;  // a dashed line, for what is proposed rather than stored
    friend bool operator==(const DrawStyle&, const DrawStyle&) = default;
};

// An outline in surface pixels.
struct SurfaceOutline {
    enum class Form { Polygon, Polyline, Box, Circle };
    Form form = Form::Polygon;
    std::vector<Point> points;  // Box: two opposite corners; Circle: the centre
    float radius = 0;           // Circle only
    friend bool operator==(const SurfaceOutline&, const SurfaceOutline&) = default;
};

// What the region tools and the region drawing draw on: the work canvas in the
// program, a recording surface in tests. Coordinates are surface pixels.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Repaints the view from the backing image: all transient drawing goes.
    virtual void erase() = 0;
    virtual void drawOutline(const SurfaceOutline& outline, const DrawStyle& style) = 0;
    // A short text in the persistent layer, in a small filled badge whose
    // top-left corner is at `at`, readable on any picture.
    virtual void drawLabel(Point at, const QString& text) = 0;
    // A grip square of the selected region about `centre`.
    virtual void drawHandle(Point centre, bool persistent) = 0;
    // The zoom factor ZHi.
    [[nodiscard]] virtual float zoom() const = 0;
    // Width and height of the surface in surface pixels.
    [[nodiscard]] virtual QSize size() const = 0;
    // The part of the backing image inside `area`; pixels outside the surface are white.
    [[nodiscard]] virtual QImage persistentArea(const QRect& area) const = 0;

    // Image to surface: xy × ZHi rounded half to even.
    [[nodiscard]] std::int32_t ZtoP(std::int32_t xy) const { return imageToSurface(xy, zoom()); }
    [[nodiscard]] Point ZtoP(Point p) const { return {ZtoP(p.x), ZtoP(p.y)}; }
    // Surface to image, unrounded.
    [[nodiscard]] float PtoZ(float xy) const { return xy / zoom(); }
};
