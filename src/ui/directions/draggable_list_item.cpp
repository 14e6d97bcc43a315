/*
 * One surface of a DraggableList: it paints a background, a sunken frame, an unscaled picture and
 * a persistent drawing, and forwards every mouse and drag event to its list, which keeps the press
 * and drag state. Its size belongs to the list's model, so setInnerSize goes through the list
 * instead of resizing the widget alone. The drawing is made lazily at the inner size in device
 * pixels and is kept until clear empties it or a size or pixel-ratio change replaces it.
 */
#include "ui/directions/draggable_list_item.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/directions/direction_item_geometry.h"
#include "ui/directions/draggable_list.h"
#include "ui/shell/sharp_bitmap.h"

DraggableListItem::DraggableListItem(DraggableList& list, int element, QWidget* body)
    : QWidget(body), list_(list), element_(element), background_(palette().color(QPalette::Button)) {
    setObjectName(QStringLiteral("DraggableListItem"));
}

QSize DraggableListItem::innerSize() const {
    // The border is taken off both sides on each axis and clamped at zero: 147 x 36 gives 143 x
    // 32, and a 3 x 3 item gives 0 x 0.
    return (size() - QSize(2 * kBorder, 2 * kBorder)).expandedTo(QSize(0, 0));
}

void DraggableListItem::setInnerSize(QSize inner) {
    // An inside of 143 x 32 asks the list for an outer size of 147 x 36.
    list_.resizeElement(element_, inner + QSize(2 * kBorder, 2 * kBorder));
}

void DraggableListItem::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

void DraggableListItem::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void DraggableListItem::clear() {
    picture_ = QImage();
    // Going through drawing() makes the emptied image match the current size and ratio.
    drawing().fill(Qt::transparent);
    update();
}

QImage& DraggableListItem::drawing() {
    // Sized here rather than on resize events, which a hidden item only
    // receives once it is shown. Held in device pixels, so text and outlines
    // drawn on it are as sharp as the screen shows them.
    const qreal ratio = devicePixelRatioF();
    // An inside of 143 x 32 at ratio 2 needs a 286 x 64 image.
    const QSize pixels = innerSize() * ratio;
    // A new image replaces the old one, so a resize or a change of screen ratio loses what was
    // drawn.
    if (drawing_.size() != pixels || drawing_.devicePixelRatio() != ratio) {
        drawing_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        drawing_.setDevicePixelRatio(ratio);
        drawing_.fill(Qt::transparent);
    }
    return drawing_;
}

void DraggableListItem::printBesideIcon(const QString& text) {
    QPainter p(&drawing());
    p.setFont(font());
    p.setPen(Qt::black);
    const QFontMetricsF metrics(font());
    const QPointF origin =
        direction_item::textOrigin(innerSize(), {metrics.horizontalAdvance(text), metrics.height()});
    // drawText takes a baseline, so the ascent is added to place the text's top at the computed
    // origin.
    p.drawText(origin + QPointF(0, metrics.ascent()), text);
    update();
}

void DraggableListItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    // A sunken two-pixel frame, drawn as two one-pixel rings.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor shadow = palette().color(QPalette::Shadow);
    const QColor light = palette().color(QPalette::Light);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    p.setPen(dark);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(shadow);
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());
    p.setPen(light);
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    // The clip keeps the picture and the drawing off the frame, whatever their size.
    p.setClipRect(QRect(QPoint(kBorder, kBorder), innerSize()));
    p.translate(kBorder, kBorder);
    p.drawImage(0, 0, sharpBitmap(picture_, devicePixelRatioF()));
    // drawing_ is used directly, so painting never allocates or resizes the drawing.
    p.drawImage(0, 0, drawing_);
}

void DraggableListItem::mousePressEvent(QMouseEvent* event) {
    list_.itemPressed(*this, *event);
}
void DraggableListItem::mouseMoveEvent(QMouseEvent* event) {
    list_.itemMoved(*this, *event);
}
void DraggableListItem::mouseReleaseEvent(QMouseEvent* event) {
    list_.itemReleased(*this, *event);
}
void DraggableListItem::leaveEvent(QEvent*) {
    emit list_.itemLeft(element_);
}
void DraggableListItem::dragEnterEvent(QDragEnterEvent* event) {
    list_.itemDragMove(*this, *event);
}
void DraggableListItem::dragMoveEvent(QDragMoveEvent* event) {
    list_.itemDragMove(*this, *event);
}
void DraggableListItem::dropEvent(QDropEvent* event) {
    list_.acceptDrop(*event);
}
