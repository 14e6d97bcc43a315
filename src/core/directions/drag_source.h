#pragma once

#include <QString>
#include <optional>

class QMimeData;

// What a drag inside the program carries: the tag of the control it started
// from and, for an item of a list, the item's element number.
struct DragSource {
    QString tag;
    int element = -1;

    friend bool operator==(const DragSource&, const DragSource&) = default;
};

// What a dropped source means to the direction list, told by its tag.
struct DropMeaning {
    enum Kind { MoveIcon, StopIcon, ListItem, Effect, Unknown };
    Kind kind = Unknown;
    int number = -1;  // ListItem: the element number; Effect: the effect's index
};
[[nodiscard]] DropMeaning dropMeaning(const DragSource& source);

// The tag an effect list item carries: "m:" and the effect's index.
[[nodiscard]] QString effectTag(int index);

// Drags are confined to this process: data from another program or another
// running copy (whose items and effects mean other things) is not read.
void writeDragSource(QMimeData& data, const DragSource& source);
[[nodiscard]] std::optional<DragSource> readDragSource(const QMimeData& data);
