/*
 * Two picture widgets for the tool strip, both sized by iconPlaceSize and painted through
 * sharpBitmap at the screen's pixel ratio. DragSourceIcon writes its tag into MIME data and starts
 * a copy drag on the press itself. TrashIcon accepts only drags whose data readDragSource can read
 * back, and reports each accepted drop through its dropped signal.
 */
#include "ui/directions/tool_strip_icons.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "ui/shell/sharp_bitmap.h"

QSize iconPlaceSize(const QImage& picture) {
    // A null picture still reserves a 32 x 32 place.
    return picture.isNull() ? QSize(32, 32) : picture.size();
}

DragSourceIcon::DragSourceIcon(const QImage& picture, const QString& tag, const QString& toolTip,
                               QWidget* parent)
    : QWidget(parent), picture_(picture), tag_(tag) {
    setToolTip(toolTip);
    resize(iconPlaceSize(picture));
}

void DragSourceIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, sharpBitmap(picture_, devicePixelRatioF()));
}

void DragSourceIcon::mousePressEvent(QMouseEvent* event) {
    auto* data = new QMimeData;
    // The drag carries the icon's tag with -1 as its second field.
    writeDragSource(*data, {tag_, -1});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!picture_.isNull()) drag->setPixmap(QPixmap::fromImage(sharpBitmap(picture_, devicePixelRatioF())));
    drag->setHotSpot(event->position().toPoint());
    // exec blocks until the drop ends, and only a copy is offered.
    drag->exec(Qt::CopyAction);
}

TrashIcon::TrashIcon(const QImage& picture, const QString& toolTip, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setToolTip(toolTip);
    setAcceptDrops(true);
    resize(iconPlaceSize(picture));
}

void TrashIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, sharpBitmap(picture_, devicePixelRatioF()));
}

void TrashIcon::dragEnterEvent(QDragEnterEvent* event) {
    // Ignoring unreadable data keeps the drop cursor from appearing over the trash.
    if (readDragSource(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrashIcon::dropEvent(QDropEvent* event) {
    const std::optional<DragSource> source = readDragSource(*event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(*source);
}
