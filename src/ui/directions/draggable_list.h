#pragma once

#include <QFrame>
#include <QTimer>
#include <vector>

#include "core/directions/drag_source.h"
#include "core/directions/draggable_list_model.h"

class DraggableListBody;
class DraggableListItem;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QScrollBar;

// A vertical, scrollable stack of item surfaces that can be dragged. The
// mechanics live in DraggableListModel; this widget mirrors the model onto
// its view, body, items, separator and scroll bars, and turns mouse and
// drag-and-drop events into the model's operations and its own signals.
// What an item shows and what a drop means belongs to the owner.
class DraggableList : public QFrame {
    Q_OBJECT
public:
    DraggableList(DraggableListKind kind, QSize elementZeroSize, int elementZeroLeft,
                  QWidget* parent = nullptr);

    [[nodiscard]] DraggableListModel& model() { return model_; }
    [[nodiscard]] const DraggableListModel& model() const { return model_; }

    DraggableListItem* addDraggableListItem();
    void deleteDraggableListItem(int tag);
    [[nodiscard]] DraggableListItem* getDraggableListItem(int position) const;
    [[nodiscard]] DraggableListItem* getDraggableListItemByTag(const QString& tag) const;
    [[nodiscard]] int getDraggableListIndexByTag(const QString& tag) const;
    [[nodiscard]] int getDraggableListItemCount() const { return model_.getDraggableListItemCount(); }
    void clearDraggableListItem();
    [[nodiscard]] int getDraggableListSeparatorPos() const { return model_.getDraggableListSeparatorPos(); }
    // The effect list's items: one per tag, in this order.
    void fillItems(const QStringList& tags);

    // The item surface of an element number.
    [[nodiscard]] DraggableListItem* item(int element) const;
    [[nodiscard]] int pressedDraggableListItem() const { return pressed_; }
    void hideSeparator();
    // Lays the model out for the current size and moves the widgets to match.
    void layoutDraggableList();
    // The model changed (item sizes, separator): move the widgets to match.
    void applyModel();

signals:
    // The mouse went up over an item it went down on, without a drag between.
    void itemClicked(int element);
    // The mouse button went up over an item.
    void itemMouseUp(int element);
    // The mouse moved over an item, a button held or not.
    void itemHovered(int element);
    // The pointer left an item.
    void itemLeft(int element);
    // Something from this program was dropped on the body or on an item.
    void dropped(const DragSource& source);
    // The body's empty area was clicked.
    void bodyClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DraggableListItem;
    friend class DraggableListBody;

    [[nodiscard]] bool isFull() const { return model_.kind() == DraggableListKind::Full; }
    DraggableListItem* createItem(int element);
    void resizeElement(int element, QSize outer);
    // Drags the item, carrying its tag and element number; returns when dropped.
    void startDrag(DraggableListItem& item, QPoint hotSpot);
    void onVerticalScroll(int value);
    void onHorizontalScroll(int value);

    // Events of the items and the body.
    void itemPressed(DraggableListItem& item, QMouseEvent& event);
    void itemMoved(DraggableListItem& item, QMouseEvent& event);
    void itemReleased(DraggableListItem& item, QMouseEvent& event);
    void itemDragMove(DraggableListItem& item, QDragMoveEvent& event);
    void bodyDragMove(QDragMoveEvent& event);
    void acceptDrop(QDropEvent& event);

    DraggableListModel model_;
    QWidget* view_;
    DraggableListBody* body_;
    QWidget* separator_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QTimer autoScroll_;
    std::vector<DraggableListItem*> items_;
    int pressed_ = -1;
    QPoint pressPoint_;
    bool dragStarted_ = false;
};
