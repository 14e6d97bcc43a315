#pragma once

#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The two kinds of draggable list. The direction list has the full control;
// the effect list is its reduced twin: items filled once, no separator, no
// automatic scrolling, and a slightly different horizontal-bar rule.
enum class DraggableListKind { Full, Reduced };

// One item surface on the body. Geometry is the outer rectangle in body
// coordinates.
struct DraggableListElement {
    QString tag;
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] int bottom() const { return top + height; }
};

// Where a scroll bar stands in the frame and its range 0 .. maximum.
struct ScrollBarPlacement {
    bool shown = false;
    QRect geometry;
    int maximum = 0;
};

// The result of laying the list out, in frame coordinates.
struct DraggableListLayout {
    QSize body;
    QRect view;
    ScrollBarPlacement vertical;
    ScrollBarPlacement horizontal;
};

// Elements whose rectangles overlap the inner part of the view, by element
// number: min is the element count and max is -1 when none does.
struct ViewableRange {
    int min = 0;
    int max = -1;
};

// The mechanics of a draggable list without any widget: items with tags in a
// display order, their layout, the scroll bars' decisions and ranges, the
// insertion separator and the automatic scroll while dragging. The widget
// mirrors this state onto its child widgets.
class DraggableListModel {
public:
    static constexpr int kMargin = 5;  // gap above, between and below items
    static constexpr int kVerticalSmallStep = 10;
    static constexpr int kVerticalLargeStep = 500;
    static constexpr int kHorizontalSmallStep = 10;
    static constexpr int kHorizontalLargeStep = 50;
    static constexpr int kAutoScrollIntervalMs = 500;

    // Element 0 exists from the start, hidden, with tag "0" and this geometry.
    DraggableListModel(DraggableListKind kind, QSize elementZeroSize, int elementZeroLeft);

    [[nodiscard]] DraggableListKind kind() const { return kind_; }

    // --- Items -------------------------------------------------------------
    // Shows the lowest-numbered hidden element (creating a copy of element 0
    // when none is hidden), appends its tag to the order and lays out.
    // Returns the element number.
    int addDraggableListItem();
    // Removes the item with this tag; an absent tag changes nothing.
    void deleteDraggableListItem(int tag);
    // The element shown at a display position, or nothing out of range.
    [[nodiscard]] std::optional<int> getDraggableListItem(int position) const;
    [[nodiscard]] std::optional<int> getDraggableListItemByTag(const QString& tag) const;
    // The display position of a numeric tag; -1 for a tag that is not a
    // number or not shown.
    [[nodiscard]] int getDraggableListIndexByTag(const QString& tag) const;
    [[nodiscard]] int getDraggableListItemCount() const { return count_; }
    // Full list: empties it, hides every element and lays out. Reduced twin:
    // only the count becomes 0.
    void clearDraggableListItem();
    // Reduced twin: elements 0 .. n-1 carry these tags and are shown in that
    // order.
    void fillItems(const QStringList& tags);

    [[nodiscard]] int elementCount() const { return static_cast<int>(elements_.size()); }
    [[nodiscard]] const DraggableListElement& element(int number) const { return elements_.at(number); }
    void setElementSize(int number, QSize size);

    // --- Layout and scrolling ---------------------------------------------
    // The frame's inner size and the thickness of the two scroll bars.
    void setFrameSize(QSize size);
    void setScrollBarThickness(int verticalWidth, int horizontalHeight);
    void layoutDraggableList();
    [[nodiscard]] const DraggableListLayout& layout() const { return layout_; }
    // The body's offset in the view: the negated scroll values.
    [[nodiscard]] QPoint bodyOffset() const { return {-horizontalValue_, -verticalValue_}; }
    [[nodiscard]] int verticalValue() const { return verticalValue_; }
    [[nodiscard]] int horizontalValue() const { return horizontalValue_; }
    // A scroll bar moved: the value is limited to the bar's range, the body
    // follows and the list is laid out again.
    void setVerticalValue(int value);
    void setHorizontalValue(int value);

    // --- Separator (full list) ----------------------------------------------
    // Places the line from a vertical position in body coordinates and shows it.
    void placeSeparator(int bodyY);
    void hideSeparator() { separatorShown_ = false; }
    [[nodiscard]] bool separatorShown() const { return separatorShown_; }
    [[nodiscard]] int separatorY() const { return separatorY_; }
    // The line runs from x = 5 to the body's width - 5.
    [[nodiscard]] QLine separatorLine() const;
    // The gap under the line: k is before position k, count after the last
    // item; -1 when hidden or lying across an item.
    [[nodiscard]] int getDraggableListSeparatorPos() const;

    // --- Automatic scroll while dragging over an item (full list) ----------
    [[nodiscard]] ViewableRange viewableRange() const;
    // A drag moved over element `element`. Schedules a step and returns true
    // when the timer is to be started.
    [[nodiscard]] bool dragOverItem(int element, bool sourceIsListItem);
    // The 500 ms timer fired: takes the scheduled step, if any.
    void autoScrollTimerFired();
    [[nodiscard]] bool autoScrollPending() const { return autoScrollPending_; }
    [[nodiscard]] int autoScrollDelta() const { return autoScrollDelta_; }

private:
    void placeItems();
    void decideScrollBars(QSize body);
    void clampValues();

    DraggableListKind kind_;
    std::vector<DraggableListElement> elements_;
    std::vector<int> order_;
    int count_ = 0;

    QSize frame_;
    int verticalBarWidth_ = 16;
    int horizontalBarHeight_ = 16;
    DraggableListLayout layout_;
    int verticalValue_ = 0;
    int horizontalValue_ = 0;

    bool separatorShown_ = false;
    int separatorY_ = 0;

    bool autoScrollPending_ = false;
    int autoScrollDelta_ = 0;
};
