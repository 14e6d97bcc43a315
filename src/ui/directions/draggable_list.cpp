/*
 * The widget side of a draggable list: DraggableListModel computes the layout, element geometry,
 * scroll values and separator, and applyModel copies that state onto the view, the body, one item
 * widget per element, the separator and the two scroll bars. Public operations change the model
 * first and then call applyModel, so the widgets follow the model. Mouse and drag events from the
 * items and the body come back through itemPressed, itemMoved, itemReleased, itemDragMove,
 * bodyDragMove and acceptDrop, which update the model and emit the list's signals. The body and
 * the items accept drops only in the Full kind, where a press waits for the drag distance; in the
 * Reduced kind a press starts a drag at once.
 */
#include "ui/directions/draggable_list.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/directions/draggable_list_item.h"

// The content surface inside the view: items lie on it, scrolling moves it,
// and in the direction list it places the separator while something is
// dragged over it.
class DraggableListBody : public QWidget {
public:
    DraggableListBody(DraggableList& list, QWidget* view) : QWidget(view), list_(list) {
        setObjectName(QStringLiteral("DraggableListBody"));
    }

protected:
    // Entering and moving are handled alike, so the separator follows the pointer from the first
    // drag event on.
    void dragEnterEvent(QDragEnterEvent* event) override { list_.bodyDragMove(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { list_.bodyDragMove(*event); }
    void dropEvent(QDropEvent* event) override { list_.acceptDrop(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releases over items reach the items' own handlers, so this fires for the empty area, and
        // only if the pointer is still inside the body.
        if (rect().contains(event->position().toPoint())) emit list_.bodyClicked();
    }

private:
    DraggableList& list_;
};

namespace {

// What a drag shows: the outline of the item being dragged.
QPixmap outlinePixmap(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 2));
    // The rectangle is inset by one pixel so the 2-pixel pen, centred on its path, stays inside
    // the pixmap; a 147 x 36 item gives a rectangle at (1,1) sized 145 x 34.
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return pixmap;
}

}  // namespace

// Members are initialised in declaration order, which this needs: body_ is created inside view_,
// and separator_ inside body_.
DraggableList::DraggableList(DraggableListKind kind, QSize elementZeroSize, int elementZeroLeft,
                             QWidget* parent)
    : QFrame(parent),
      model_(kind, elementZeroSize, elementZeroLeft),
      view_(new QWidget(this)),
      body_(new DraggableListBody(*this, view_)),
      separator_(new QWidget(body_)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("DraggableList"));
    setFrameShape(QFrame::NoFrame);
    view_->setObjectName(QStringLiteral("DraggableListView"));
    // The body keeps the button face whatever the window's background.
    QPalette bodyPalette = body_->palette();
    bodyPalette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    body_->setPalette(bodyPalette);
    body_->setAutoFillBackground(true);
    // Reduced lists are only drag sources, so their body refuses drops.
    body_->setAcceptDrops(isFull());
    separator_->setObjectName(QStringLiteral("DraggableListSeparator"));
    separator_->setAutoFillBackground(true);
    QPalette line = separator_->palette();
    line.setColor(QPalette::Window, Qt::black);
    separator_->setPalette(line);
    // Hidden until the model reports a shown separator to applyModel.
    separator_->hide();

    vertical_->setObjectName(QStringLiteral("DraggableListVScroll"));
    vertical_->setSingleStep(DraggableListModel::kVerticalSmallStep);
    vertical_->setPageStep(DraggableListModel::kVerticalLargeStep);
    horizontal_->setObjectName(QStringLiteral("DraggableListHScroll"));
    horizontal_->setSingleStep(DraggableListModel::kHorizontalSmallStep);
    horizontal_->setPageStep(DraggableListModel::kHorizontalLargeStep);
    vertical_->hide();
    horizontal_->hide();
    // The thicknesses are passed before the first layout so the model can leave room for the bars;
    // the size hints are read while the bars are still hidden.
    model_.setScrollBarThickness(vertical_->sizeHint().width(), horizontal_->sizeHint().height());
    connect(vertical_, &QScrollBar::valueChanged, this, &DraggableList::onVerticalScroll);
    connect(horizontal_, &QScrollBar::valueChanged, this, &DraggableList::onHorizontalScroll);

    // Single-shot: each timeout advances the model's auto-scroll once, and it runs again only when
    // itemDragMove restarts it.
    autoScroll_.setSingleShot(true);
    autoScroll_.setInterval(DraggableListModel::kAutoScrollIntervalMs);
    connect(&autoScroll_, &QTimer::timeout, this, [this] {
        model_.autoScrollTimerFired();
        applyModel();
    });

    // Element 0 exists from the start; further surfaces are made by applyModel as the model's
    // element count grows.
    items_.push_back(createItem(0));
    layoutDraggableList();
}

DraggableListItem* DraggableList::createItem(int element) {
    auto* item = new DraggableListItem(*this, element, body_);
    const DraggableListElement& e = model_.element(element);
    item->setGeometry(e.left, e.top, e.width, e.height);
    item->setAcceptDrops(isFull());
    // The direction list outlines the region under the pointer on the canvas.
    item->setMouseTracking(isFull());
    // New items copy element 0's font; their background starts as the
    // button face, not as element 0's highlight.
    if (!items_.empty()) item->setFont(items_.front()->font());
    item->setVisible(e.visible);
    // Later siblings stack on top, so without this each new item would cover the separator.
    separator_->raise();
    return item;
}

// Only this item's widget is resized here; the other items move when applyModel next runs.
void DraggableList::resizeElement(int element, QSize outer) {
    model_.setElementSize(element, outer);
    item(element)->resize(outer);
}

DraggableListItem* DraggableList::item(int element) const {
    // Any out-of-range element gives nullptr, including -1, the value pressed_ holds when nothing
    // is pressed.
    if (element < 0 || element >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(element)];
}

DraggableListItem* DraggableList::addDraggableListItem() {
    // applyModel must run before item(): it creates the widget for the new element, which would
    // otherwise not be in items_.
    const int element = model_.addDraggableListItem();
    applyModel();
    return item(element);
}

void DraggableList::deleteDraggableListItem(int tag) {
    model_.deleteDraggableListItem(tag);
    applyModel();
}

DraggableListItem* DraggableList::getDraggableListItem(int position) const {
    const std::optional<int> element = model_.getDraggableListItem(position);
    return element ? item(*element) : nullptr;
}

DraggableListItem* DraggableList::getDraggableListItemByTag(const QString& tag) const {
    const std::optional<int> element = model_.getDraggableListItemByTag(tag);
    return element ? item(*element) : nullptr;
}

int DraggableList::getDraggableListIndexByTag(const QString& tag) const {
    return model_.getDraggableListIndexByTag(tag);
}

void DraggableList::clearDraggableListItem() {
    model_.clearDraggableListItem();
    applyModel();
}

void DraggableList::fillItems(const QStringList& tags) {
    model_.fillItems(tags);
    applyModel();
}

void DraggableList::hideSeparator() {
    model_.hideSeparator();
    separator_->hide();
}

void DraggableList::layoutDraggableList() {
    // The frame size goes to the model before the layout, which depends on it.
    model_.setFrameSize(size());
    model_.layoutDraggableList();
    applyModel();
}

void DraggableList::resizeEvent(QResizeEvent*) {
    layoutDraggableList();
}

void DraggableList::applyModel() {
    // Missing surfaces are created first, so the loop below can index items_ for every element.
    while (static_cast<int>(items_.size()) < model_.elementCount())
        items_.push_back(createItem(static_cast<int>(items_.size())));
    const DraggableListLayout& l = model_.layout();
    view_->setGeometry(l.view);
    // The body sits at the model's offset inside the view; the view's bounds clip it, which is how
    // scrolling shows.
    body_->setGeometry(QRect(model_.bodyOffset(), l.body));
    for (int n = 0; n < model_.elementCount(); ++n) {
        const DraggableListElement& e = model_.element(n);
        DraggableListItem* it = items_[static_cast<std::size_t>(n)];
        it->setGeometry(e.left, e.top, e.width, e.height);
        it->setVisible(e.visible);
    }
    const auto placeBar = [](QScrollBar* bar, const ScrollBarPlacement& placement, int value) {
        // Setting the range and value would emit valueChanged, which calls onVerticalScroll or
        // onHorizontalScroll and thus applyModel again; the blocker prevents that re-entry.
        const QSignalBlocker block(bar);
        bar->setVisible(placement.shown);
        // A hidden bar keeps its previous geometry, range and value.
        if (!placement.shown) return;
        bar->setGeometry(placement.geometry);
        bar->setRange(0, placement.maximum);
        bar->setValue(value);
    };
    placeBar(vertical_, l.vertical, model_.verticalValue());
    placeBar(horizontal_, l.horizontal, model_.horizontalValue());
    if (model_.separatorShown()) {
        const QLine line = model_.separatorLine();
        // A 3-pixel strip centred on the line: a line from (8,50) to (155,50) gives x 8, y 49,
        // width 147, height 3; a reversed line gets width 0.
        separator_->setGeometry(line.x1(), line.y1() - 1, std::max(0, line.x2() - line.x1()), 3);
    }
    separator_->setVisible(model_.separatorShown());
}

void DraggableList::onVerticalScroll(int value) {
    model_.setVerticalValue(value);
    applyModel();
}

void DraggableList::onHorizontalScroll(int value) {
    model_.setHorizontalValue(value);
    applyModel();
}

void DraggableList::itemPressed(DraggableListItem& item, QMouseEvent& event) {
    // In the Full kind the press is only recorded; itemMoved or itemReleased later decides between
    // a drag and a click.
    if (!isFull()) {
        // The effect list's items start a drag as soon as they are pressed.
        startDrag(item, event.position().toPoint());
        return;
    }
    pressed_ = item.element();
    pressPoint_ = event.position().toPoint();
    dragStarted_ = false;
}

void DraggableList::itemMoved(DraggableListItem& item, QMouseEvent& event) {
    if (!isFull()) return;
    const QPoint at = event.position().toPoint();
    const bool dragging = pressed_ == item.element() && event.buttons() != Qt::NoButton &&
                          (at - pressPoint_).manhattanLength() >= QApplication::startDragDistance();
    if (dragging) {
        // The pointer's y in body coordinates is the item's top plus its y within the item: top 80
        // and y 12 give 92.
        model_.placeSeparator(model_.element(item.element()).top + at.y());
        applyModel();
        dragStarted_ = true;
        // exec blocks until the drag ends, so the lines after it run once the drop or cancel has
        // happened.
        startDrag(item, pressPoint_);
        // The drag took the button's release: finish the press here.
        pressed_ = -1;
        hideSeparator();
    }
    emit itemHovered(item.element());
}

void DraggableList::itemReleased(DraggableListItem& item, QMouseEvent& event) {
    if (!isFull()) return;
    // A click needs the release on the pressed item with no drag in between, and the pointer still
    // inside that item.
    const bool click = pressed_ == item.element() && !dragStarted_;
    pressed_ = -1;
    hideSeparator();
    emit itemMouseUp(item.element());
    if (click && item.rect().contains(event.position().toPoint())) emit itemClicked(item.element());
}

void DraggableList::startDrag(DraggableListItem& item, QPoint hotSpot) {
    auto* data = new QMimeData;
    // The tag and element number travel in the mime data; readDragSource reads them back in the
    // drop handlers.
    writeDragSource(*data, {model_.element(item.element()).tag, item.element()});
    auto* drag = new QDrag(&item);
    drag->setMimeData(data);
    drag->setPixmap(outlinePixmap(item.size()));
    drag->setHotSpot(hotSpot);
    // Only a move is offered to drop targets.
    drag->exec(Qt::MoveAction);
}

void DraggableList::itemDragMove(DraggableListItem& item, QDragMoveEvent& event) {
    const std::optional<DragSource> source = readDragSource(*event.mimeData());
    // Drags whose data is not a readable drag source are refused.
    if (!source) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    const bool listItem = dropMeaning(*source).kind == DropMeaning::ListItem;
    // The model is told whether the dragged thing is a list item; when it answers true the
    // auto-scroll timer is restarted.
    if (model_.dragOverItem(item.element(), listItem)) autoScroll_.start();
}

void DraggableList::bodyDragMove(QDragMoveEvent& event) {
    if (!readDragSource(*event.mimeData())) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    // Events on the body already carry body coordinates, so no item offset is added.
    model_.placeSeparator(event.position().toPoint().y());
    applyModel();
}

void DraggableList::acceptDrop(QDropEvent& event) {
    const std::optional<DragSource> source = readDragSource(*event.mimeData());
    if (!source) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    // The list moves nothing itself: the owner decides what the drop means through this signal.
    emit dropped(*source);
}
