#pragma once

#include "core/preview/canvas_colours.h"
#include "core/preview/phase_drawing_target.h"

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QSize>

class QPainter;

// What the work area shows during a preview: the page picture at its camera
// offset and the mask over it. Only what the work area shows is ever drawn:
// the mask is cut to the visible part of the picture, and painting copies
// only the visible part of the page, so a phase costs the same on any page size.
class PhaseFrame : public PhaseDrawingTarget {
public:
    PhaseFrame(QImage page, QSize area, CanvasColours colours);

    void setPictureVisible(bool visible) override { visible_ = visible; }
    void movePicture(QPoint topLeft) override;
    void clearPicture() override;
    void fillMask(const std::vector<Point>& mask) override;

    // The work area changed size: the mask is cut again for what now shows.
    void setAreaSize(QSize area);
    [[nodiscard]] QSize areaSize() const { return area_; }
    [[nodiscard]] bool pictureVisible() const { return visible_; }
    [[nodiscard]] QPoint pictureTopLeft() const { return topLeft_; }

    // Paints the part `dirty` of the work area.
    void render(QPainter& painter, const QRect& dirty) const;

private:
    void clipMask();

    QImage page_;
    QSize area_;
    CanvasColours colours_;
    QPoint topLeft_;
    bool visible_ = true;
    std::vector<Point> mask_;  // as given, in picture pixels
    QPolygonF visibleMask_;    // cut to the work area and a little beyond
};
