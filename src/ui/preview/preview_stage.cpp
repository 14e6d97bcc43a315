/*
 * A widget laid over the work area that keeps its drawing state in a PhaseFrame. Each
 * PhaseDrawingTarget call changes the frame, then schedules a repaint with update(), and
 * paintEvent renders only the exposed rectangle. An event filter on the parent keeps the geometry
 * and the frame's area size in step with the work area.
 */
#include "ui/preview/preview_stage.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

PreviewStage::PreviewStage(QWidget* workArea, QImage page, CanvasColours colours)
    : QWidget(workArea), frame_(std::move(page), workArea->contentsRect().size(), colours) {
    setObjectName(QStringLiteral("PreviewStage"));
    // Tells Qt that the widget paints its whole area itself, so Qt does not erase the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(workArea->contentsRect());
    workArea->installEventFilter(this);
    // Placed above its siblings in the work area, so it covers the canvas's picture.
    raise();
}

void PreviewStage::setPictureVisible(bool visible) {
    frame_.setPictureVisible(visible);
    update();
}

void PreviewStage::movePicture(QPoint topLeft) {
    frame_.movePicture(topLeft);
    update();
}

void PreviewStage::clearPicture() {
    frame_.clearPicture();
    update();
}

void PreviewStage::fillMask(const std::vector<Point>& mask) {
    frame_.fillMask(mask);
    update();
}

void PreviewStage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    frame_.render(painter, event->rect());
}

bool PreviewStage::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only to resizes of the parent work area; every event still goes on to the base class.
    if (watched == parent() && event->type() == QEvent::Resize) {
        const QWidget* workArea = parentWidget();
        setGeometry(workArea->contentsRect());
        frame_.setAreaSize(workArea->contentsRect().size());
    }
    return QWidget::eventFilter(watched, event);
}
