/*
 * Keeps a draggable list's items, display order, layout and scroll state with no widget involved.
 * Elements are item surfaces indexed by element number; order_ maps each of the first count_
 * display positions to an element number, and every positional lookup goes through it. Each change
 * to items or scroll values ends in layoutDraggableList, which stacks the items, sizes the body,
 * decides which scroll bars show and clamps the scroll values to the new ranges. The separator and
 * automatic scroll read the item tops that layout wrote.
 */
#include "core/directions/draggable_list_model.h"

#include <QLine>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "core/geometry/rounding.h"

namespace {

// Scroll ranges are 16-bit in the stored layout of a list.
int scrollRange(int extent, int viewExtent) {
    // A body 1000 tall in a 300-tall view gives 700; a body shorter than the view gives 0, and
    // anything above 32767 is cut to 32767.
    return std::clamp(extent - viewExtent, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

// Two rectangles given as left, top, right, bottom overlap unless one lies
// strictly beside, above or below the other; touching edges overlap.
bool rectsOverlap(const QRect& a, const QRect& b) {
    return !(a.right() < b.left() || a.left() > b.right() || a.bottom() < b.top() || a.top() > b.bottom());
}

// The rectangle is built from two corner points, so right and bottom are inclusive, matching the
// comparisons in rectsOverlap.
QRect fromEdges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<int> tagNumber(const QString& tag) {
    bool ok = false;
    const int n = tag.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

// The list starts empty: element 0 exists as the template for later copies, but it is not in the
// order and count_ stays 0.
DraggableListModel::DraggableListModel(DraggableListKind kind, QSize elementZeroSize, int elementZeroLeft)
    : kind_(kind) {
    DraggableListElement zero;
    zero.tag = QStringLiteral("0");
    zero.left = elementZeroLeft;
    zero.width = elementZeroSize.width();
    zero.height = elementZeroSize.height();
    elements_.push_back(zero);
}

int DraggableListModel::addDraggableListItem() {
    // Hidden elements are reused before new ones are made, lowest number first.
    auto hidden = std::find_if(elements_.begin(), elements_.end(),
                               [](const DraggableListElement& e) { return !e.visible; });
    int number = 0;
    if (hidden != elements_.end()) {
        number = static_cast<int>(hidden - elements_.begin());
    } else {
        number = count_;
        // A new element copies element 0's geometry and gets a tag spelling its number.
        DraggableListElement copy = elements_.front();
        copy.tag = QString::number(number);
        elements_.push_back(copy);
    }
    DraggableListElement& added = elements_[static_cast<std::size_t>(number)];
    // The order stores the number the tag spells; a non-numeric tag falls back to the element
    // number.
    order_.push_back(tagNumber(added.tag).value_or(number));
    ++count_;
    added.visible = true;
    layoutDraggableList();
    return number;
}

void DraggableListModel::deleteDraggableListItem(int tag) {
    // The tag is both looked up in the order and, below, used as the element number to hide.
    const int position = getDraggableListIndexByTag(QString::number(tag));
    if (position < 0) return;
    order_.erase(order_.begin() + position);
    --count_;
    if (tag >= 0 && tag < elementCount()) elements_[static_cast<std::size_t>(tag)].visible = false;
    // Removing an item shifts the gaps the separator could mark, so the separator is hidden.
    separatorShown_ = false;
    layoutDraggableList();
}

std::optional<int> DraggableListModel::getDraggableListItem(int position) const {
    if (position < 0 || position >= count_) return std::nullopt;
    const int number = order_[static_cast<std::size_t>(position)];
    // An order entry that names no element gives nothing rather than an out-of-range index.
    if (number < 0 || number >= elementCount()) return std::nullopt;
    return number;
}

std::optional<int> DraggableListModel::getDraggableListItemByTag(const QString& tag) const {
    return getDraggableListItem(getDraggableListIndexByTag(tag));
}

int DraggableListModel::getDraggableListIndexByTag(const QString& tag) const {
    const std::optional<int> wanted = tagNumber(tag);
    if (!wanted) return -1;
    for (int p = 0; p < count_; ++p)
        if (order_[static_cast<std::size_t>(p)] == *wanted) return p;
    return -1;
}

void DraggableListModel::clearDraggableListItem() {
    count_ = 0;
    order_.clear();
    // The reduced list keeps its elements shown and its layout unchanged; only the order and count
    // are emptied.
    if (kind_ == DraggableListKind::Reduced) return;
    for (DraggableListElement& e : elements_) e.visible = false;
    layoutDraggableList();
}

void DraggableListModel::fillItems(const QStringList& tags) {
    const DraggableListElement zero = elements_.front();
    // The elements grow or shrink to the number of tags, never below one, so element 0 survives as
    // the template; added elements copy its geometry.
    elements_.resize(std::max<std::size_t>(1, static_cast<std::size_t>(tags.size())), zero);
    order_.clear();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        DraggableListElement& e = elements_[static_cast<std::size_t>(i)];
        e.tag = tags[i];
        e.visible = true;
        order_.push_back(static_cast<int>(i));
    }
    for (std::size_t i = static_cast<std::size_t>(tags.size()); i < elements_.size(); ++i)
        elements_[i].visible = false;
    count_ = static_cast<int>(tags.size());
    layoutDraggableList();
}

void DraggableListModel::setElementSize(int number, QSize size) {
    // at() throws for an element number that does not exist; the list is not laid out again here.
    DraggableListElement& e = elements_.at(static_cast<std::size_t>(number));
    e.width = size.width();
    e.height = size.height();
}

void DraggableListModel::setFrameSize(QSize size) {
    // Negative dimensions become 0.
    frame_ = size.expandedTo(QSize(0, 0));
}

void DraggableListModel::setScrollBarThickness(int verticalWidth, int horizontalHeight) {
    verticalBarWidth_ = verticalWidth;
    horizontalBarHeight_ = horizontalHeight;
}

void DraggableListModel::placeItems() {
    // Items stack from y = 5 with 5 between them: heights 20 and 30 give tops 5 and 30.
    int y = kMargin;
    for (int p = 0; p < count_; ++p) {
        const std::optional<int> number = getDraggableListItem(p);
        if (!number) continue;
        DraggableListElement& e = elements_[static_cast<std::size_t>(*number)];
        e.top = y;
        e.visible = true;
        y += e.height + kMargin;
    }
}

void DraggableListModel::layoutDraggableList() {
    placeItems();
    // With no items the body is the frame itself, which fits, so no scroll bar shows.
    QSize body = frame_;
    if (count_ > 0) {
        // The body height is the margins plus the items plus one extra bottom margin, and its
        // width adds 15 to the widest item; items 20 and 30 tall give 5+25+35+5 = 70.
        int height = kMargin;
        int width = 0;
        for (int p = 0; p < count_; ++p) {
            const std::optional<int> number = getDraggableListItem(p);
            if (!number) continue;
            const DraggableListElement& e = element(*number);
            height += e.height + kMargin;
            width = std::max(width, e.width);
        }
        body = QSize(width + 15, height + kMargin);
    }
    decideScrollBars(body);
    clampValues();
}

void DraggableListModel::decideScrollBars(QSize body) {
    const int w = frame_.width();
    const int h = frame_.height();
    bool vertical = false;
    bool horizontal = false;
    // Each bar takes room from the other axis, so showing one can make the other necessary. In the
    // reduced list, a 200-wide frame, a 16-wide vertical bar and a 190-wide body leave 184, so the
    // horizontal bar shows too.
    if (body.width() <= w && body.height() <= h) {
        // Everything fits.
    } else if (body.width() <= w) {
        vertical = true;
        if (kind_ == DraggableListKind::Full) {
            // Items are all as wide as element 0; once the vertical bar takes
            // its share they may no longer fit.
            horizontal = element(0).width + 4 > w - verticalBarWidth_;
        } else {
            horizontal = body.width() > w - verticalBarWidth_;
        }
    } else if (body.height() <= h) {
        horizontal = true;
        vertical = body.height() > h - horizontalBarHeight_;
    } else {
        vertical = horizontal = true;
    }

    DraggableListLayout& l = layout_;
    l.vertical.shown = vertical;
    l.horizontal.shown = horizontal;
    const int viewW = std::max(0, vertical ? w - verticalBarWidth_ : w);
    const int viewH = std::max(0, horizontal ? h - horizontalBarHeight_ : h);
    l.view = QRect(0, 0, viewW, viewH);
    if (vertical) l.vertical.geometry = QRect(w - verticalBarWidth_, 0, verticalBarWidth_, viewH);
    if (horizontal) l.horizontal.geometry = QRect(0, h - horizontalBarHeight_, viewW, horizontalBarHeight_);
    // With no bars the body fills the view exactly; with only a horizontal bar it takes the view's
    // height, so the vertical range stays 0.
    if (!vertical && !horizontal) body = l.view.size();
    if (horizontal && !vertical) body.setHeight(viewH);
    l.body = body;
    // Each range is the body's overflow beyond the view on that axis, and 0 when the bar is
    // hidden.
    l.vertical.maximum = vertical ? scrollRange(body.height(), viewH) : 0;
    l.horizontal.maximum = horizontal ? scrollRange(body.width(), viewW) : 0;
}

void DraggableListModel::clampValues() {
    // A hidden bar puts the body back at its origin.
    verticalValue_ = std::clamp(verticalValue_, 0, layout_.vertical.maximum);
    horizontalValue_ = std::clamp(horizontalValue_, 0, layout_.horizontal.maximum);
}

void DraggableListModel::setVerticalValue(int value) {
    // The value is stored unbounded; layoutDraggableList clamps it after recomputing the ranges.
    verticalValue_ = value;
    layoutDraggableList();
}

void DraggableListModel::setHorizontalValue(int value) {
    horizontalValue_ = value;
    layoutDraggableList();
}

// At or below the last item's top, the line goes 2 under the last item; otherwise it goes 3 above
// the first item whose top lies below bodyY. Tops 5 and 30 with y 12 put it at 27.
void DraggableListModel::placeSeparator(int bodyY) {
    separatorShown_ = true;
    // An empty list shows the line at the top.
    if (count_ == 0) {
        separatorY_ = 0;
        return;
    }
    const DraggableListElement& last = element(*getDraggableListItem(count_ - 1));
    if (bodyY >= last.top) {
        separatorY_ = last.top + last.height + 2;
        return;
    }
    for (int p = 0; p < count_; ++p) {
        const DraggableListElement& e = element(*getDraggableListItem(p));
        if (e.top > bodyY) {
            separatorY_ = e.top - 3;
            return;
        }
    }
}

QLine DraggableListModel::separatorLine() const {
    return {kMargin, separatorY_, layout_.body.width() - kMargin, separatorY_};
}

int DraggableListModel::getDraggableListSeparatorPos() const {
    // An empty list has only gap 0.
    if (count_ == 0) return separatorShown_ ? 0 : -1;
    if (!separatorShown_) return -1;
    const int y = separatorY_;
    // A line at or above the first top is gap 0, and one at or below the last bottom is the end
    // gap. Otherwise it must lie between one item's bottom and the next item's top: 27, between
    // bottom 25 and top 30, gives gap 1.
    if (y <= element(*getDraggableListItem(0)).top) return 0;
    if (y >= element(*getDraggableListItem(count_ - 1)).bottom()) return count_;
    for (int i = 0; i + 1 < count_; ++i) {
        if (y >= element(*getDraggableListItem(i)).bottom() && y <= element(*getDraggableListItem(i + 1)).top)
            return i + 1;
    }
    return -1;
}

ViewableRange DraggableListModel::viewableRange() const {
    // The inner view is inset on every side by a third of element 0's height, rounded half to
    // even: height 20 gives 7.
    const int a = roundHalfEven(element(0).height / 3.0);
    const QRect view = layout_.view;
    const QRect inner = fromEdges(a, a, view.width() - a, view.height() - a);
    const QPoint offset = bodyOffset();
    ViewableRange range{elementCount(), -1};
    for (int n = 0; n < elementCount(); ++n) {
        const DraggableListElement& e = element(n);
        if (!e.visible) continue;
        // Element rectangles move into view coordinates by the scroll offset; hidden elements are
        // skipped.
        const int left = e.left + offset.x();
        const int top = e.top + offset.y();
        if (!rectsOverlap(fromEdges(left, top, left + e.width, top + e.height), inner)) continue;
        range.min = std::min(range.min, n);
        range.max = std::max(range.max, n);
    }
    return range;
}

bool DraggableListModel::dragOverItem(int number, bool sourceIsListItem) {
    // Only one step is scheduled at a time; the timer must take a pending step before another can
    // be set.
    if (autoScrollPending_ || kind_ != DraggableListKind::Full) return false;
    if (!layout_.vertical.shown || number < 0 || number >= elementCount()) return false;
    const ViewableRange range = viewableRange();
    // Only items of the list itself scroll it; the tool icons and effects
    // are dropped where the list stands.
    if (!sourceIsListItem) return false;
    // The step is 1.2 item heights. Dragging over an element at or before the first visible one
    // scrolls up, and at or after the last scrolls down, within the range. With height 25 and
    // value 100, up gives 70 and down gives 130 unless the maximum is lower.
    const double step = 1.2 * element(number).height;
    int target = 0;
    if (number <= range.min)
        target = std::max(0, roundHalfEven(verticalValue_ - step));
    else if (number >= range.max)
        target = std::min(layout_.vertical.maximum, roundHalfEven(verticalValue_ + step));
    else
        return false;
    // The delta is stored rather than the target, so it is added to whatever value the list has
    // when the timer fires.
    autoScrollDelta_ = target - verticalValue_;
    autoScrollPending_ = true;
    return true;
}

void DraggableListModel::autoScrollTimerFired() {
    if (!autoScrollPending_) return;
    // Clearing the flag first lets the next drag-over schedule again; setVerticalValue then clamps
    // and lays out.
    autoScrollPending_ = false;
    setVerticalValue(verticalValue_ + autoScrollDelta_);
}
