#include "core/preview/phase_frame.h"

#include "core/preview/mask_polygon.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace {

// The mask is cut this far outside the work area, so that the edges the cut
// adds (and their outline) never show.
constexpr int cutMargin = 2;

// Offsets are held this far out: any picture is out of sight long before,
// and the work area's rectangles stay within integer range.
constexpr int farOut = 1 << 29;

// Copying a page in the screen's own format is a plain memory copy.
QImage inPaintFormat(QImage page) {
    if (page.isNull() || page.format() == QImage::Format_RGB32 ||
        page.format() == QImage::Format_ARGB32_Premultiplied)
        return page;
    return page.convertToFormat(page.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace

PhaseFrame::PhaseFrame(QImage page, QSize area, CanvasColours colours)
    : page_(inPaintFormat(std::move(page))), area_(area), colours_(colours) {}

void PhaseFrame::movePicture(QPoint topLeft) {
    topLeft_ = {std::clamp(topLeft.x(), -farOut, farOut), std::clamp(topLeft.y(), -farOut, farOut)};
    clipMask();
}

void PhaseFrame::clearPicture() {
    mask_.clear();
    visibleMask_.clear();
}

void PhaseFrame::fillMask(const std::vector<Point>& mask) {
    mask_ = mask;
    clipMask();
}

void PhaseFrame::setAreaSize(QSize area) {
    area_ = area;
    clipMask();
}

void PhaseFrame::clipMask() {
    if (mask_.empty()) {
        visibleMask_.clear();
        return;
    }
    const QRect shown = QRect(-topLeft_, area_).adjusted(-cutMargin, -cutMargin, cutMargin, cutMargin);
    visibleMask_ = clipPolygonToRect(mask_, shown);
}

void PhaseFrame::render(QPainter& painter, const QRect& dirty) const {
    const QRect picture = visible_ && !page_.isNull() ? QRect(topLeft_, page_.size()) & dirty : QRect();
    // Every pixel is written once by the background or the page, never both.
    for (const QRect& around : QRegion(dirty).subtracted(picture))
        painter.fillRect(around, colours_.background);
    if (picture.isEmpty()) return;
    painter.drawImage(picture.topLeft(), page_, picture.translated(-topLeft_));
    if (visibleMask_.isEmpty()) return;
    painter.save();
    painter.setClipRect(picture);
    painter.translate(topLeft_);
    painter.setPen(QPen(colours_.pen, 1));
    painter.setBrush(colours_.fill);
    painter.drawPolygon(visibleMask_, Qt::OddEvenFill);
    painter.restore();
}
