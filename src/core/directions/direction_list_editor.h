#pragma once

#include "core/directions/drag_source.h"
#include "core/model/page.h"

class DirectionListHost;
class DraggableListModel;
class NumberAsker;

// The editing behind the direction list: drops of stop times, move times,
// effects and list items, the trash, and changing a time by a click. It works
// on the working page and the list's model; the window paints the result.
// Each handler returns whether the list must be rebuilt.
class DirectionListEditor {
public:
    DirectionListEditor(WorkingPage& page, DraggableListModel& list, NumberAsker& asker,
                        DirectionListHost& host);

    // The list half of the rebuild: one item per entry of the working page,
    // items taken away from the end and added at the end.
    void syncItems();

    // A drop on the list's body or on one of its items.
    [[nodiscard]] bool dropOnList(const DragSource& source);
    // A drop on the trash: a list item is deleted.
    [[nodiscard]] bool dropOnTrash(const DragSource& source);
    // A click on an item: a stop or move time asks for its new value.
    [[nodiscard]] bool clickItem(int element);

    // The working page's entry an element shows; nullptr when none.
    [[nodiscard]] const Direction* directionOf(int element) const;
    // The entry's position for an element; -1 when it shows none.
    [[nodiscard]] int positionOf(int element) const;

private:
    [[nodiscard]] bool insertTime(std::int16_t kind, const QString& caption, const QString& prompt);
    [[nodiscard]] bool insertEffect(int index);
    [[nodiscard]] bool moveDraggedDirection(int element);
    // The gap under the separator, taken once: the line is hidden afterwards.
    [[nodiscard]] int takeGap();

    WorkingPage& page_;
    DraggableListModel& list_;
    NumberAsker& asker_;
    DirectionListHost& host_;
};
