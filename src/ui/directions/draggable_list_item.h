#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class DraggableList;

// One item surface of a draggable list: a background colour, a picture shown
// unscaled at the top-left corner of its inside, and a persistent drawing
// that stays until it is cleared. A 2-pixel frame surrounds the inside.
class DraggableListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;

    DraggableListItem(DraggableList& list, int element, QWidget* body);

    [[nodiscard]] int element() const { return element_; }
    [[nodiscard]] QSize innerSize() const;
    // Sets the outer size so that the inside is `inner`.
    void setInnerSize(QSize inner);

    void setBackground(const QColor& colour);
    [[nodiscard]] QColor background() const { return background_; }
    void setPicture(const QImage& picture);
    [[nodiscard]] const QImage& picture() const { return picture_; }
    // Removes the picture and everything drawn.
    void clear();
    // The persistent drawing, as large as the inside; draw on it, then update().
    [[nodiscard]] QImage& drawing();
    // Prints a text in the item's font into the drawing, centred in the part
    // right of the 32-pixel icon column.
    void printBesideIcon(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    DraggableList& list_;
    int element_;
    QColor background_;
    QImage picture_;
    QImage drawing_;
};
