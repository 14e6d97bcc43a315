#pragma once

#include <QImage>
#include <QWidget>

#include "core/directions/drag_source.h"

// A picture in the direction list's tool strip that starts a drag as soon as
// the mouse button goes down on it, carrying its tag ("stop" or "move").
class DragSourceIcon : public QWidget {
    Q_OBJECT
public:
    DragSourceIcon(const QImage& picture, const QString& tag, const QString& toolTip, QWidget* parent);
    [[nodiscard]] const QString& tag() const { return tag_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QString tag_;
};

// The trash: items of the direction list dropped on it are deleted.
class TrashIcon : public QWidget {
    Q_OBJECT
public:
    TrashIcon(const QImage& picture, const QString& toolTip, QWidget* parent);

signals:
    void dropped(const DragSource& source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage picture_;
};

// Pictures are 32 x 32; a missing picture leaves an empty place that size.
[[nodiscard]] QSize iconPlaceSize(const QImage& picture);
