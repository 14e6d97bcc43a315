/*
 * Turns drops on the direction list, drops on the trash and clicks on items into edits of the
 * working page, using the direction list ops functions. list_'s separator marks the gap where a
 * drop lands. asker_ asks for times, and host_ gives the picture size and redraws the canvas. Each
 * handler returns whether the list needs a rebuild, and syncItems then matches the item count to
 * the used entries. Every path through dropOnList ends with the separator hidden.
 */
#include "core/directions/direction_list_editor.h"

#include <optional>

#include "core/directions/direction_list_host.h"
#include "core/directions/direction_list_ops.h"
#include "core/directions/draggable_list_model.h"
#include "core/directions/number_asker.h"

namespace {

// Unit shown after the number in time prompts.
const QString kUnit = QStringLiteral(" ms");

}  // namespace

DirectionListEditor::DirectionListEditor(WorkingPage& page, DraggableListModel& list, NumberAsker& asker,
                                         DirectionListHost& host)
    : page_(page), list_(list), asker_(asker), host_(host) {}

void DirectionListEditor::syncItems() {
    const int n = usedDirectionCount(page_);
    // Items are only removed from and added at the end.
    while (list_.getDraggableListItemCount() > n)
        list_.deleteDraggableListItem(list_.getDraggableListItemCount() - 1);
    while (list_.getDraggableListItemCount() < n) list_.addDraggableListItem();
}

int DirectionListEditor::positionOf(int element) const {
    // An element's tag is its number as a string; positions at or past the used count give -1.
    const int position = list_.getDraggableListIndexByTag(QString::number(element));
    return position < usedDirectionCount(page_) ? position : -1;
}

const Direction* DirectionListEditor::directionOf(int element) const {
    const int position = positionOf(element);
    if (position < 0) return nullptr;
    return &page_.directions[static_cast<std::size_t>(position)];
}

bool DirectionListEditor::dropOnList(const DragSource& source) {
    // Without a page picture every drop is ignored: the separator is hidden and no rebuild is
    // asked for.
    if (host_.pageImageSize().isEmpty()) {
        list_.hideSeparator();
        return false;
    }
    const DropMeaning meaning = dropMeaning(source);
    bool rebuild = false;
    switch (meaning.kind) {
        case DropMeaning::MoveIcon:
            rebuild = insertTime(KindMoveTime, QStringLiteral("移動にかける時間"),
                                 QStringLiteral("移動にかける時間を入力してください。"));
            break;
        case DropMeaning::StopIcon:
            rebuild = insertTime(KindStopTime, QStringLiteral("静止する時間"),
                                 QStringLiteral("静止する時間を入力してください。"));
            break;
        case DropMeaning::ListItem:
            rebuild = moveDraggedDirection(meaning.number);
            break;
        case DropMeaning::Effect:
            rebuild = insertEffect(meaning.number);
            break;
        case DropMeaning::Unknown:
            break;
    }
    // Hidden for every kind of drop, Unknown included.
    list_.hideSeparator();
    return rebuild;
}

int DirectionListEditor::takeGap() {
    const int gap = list_.getDraggableListSeparatorPos();
    list_.hideSeparator();
    return gap;
}

bool DirectionListEditor::insertTime(std::int16_t kind, const QString& caption, const QString& prompt) {
    // A drop that never crossed the list's body has no place to go.
    if (!list_.separatorShown()) return false;
    const int gap = takeGap();
    // A drop with no gap still asks for a rebuild but inserts nothing.
    if (gap < 0) return true;
    // The prompt starts at 0; if it is cancelled, nothing is inserted, and the list is still
    // rebuilt.
    const std::optional<std::int32_t> ms = asker_.askNumber(caption, prompt, 0, kUnit);
    if (ms) (void)insertDirection(page_, Direction::timing(kind, *ms), gap);
    return true;
}

bool DirectionListEditor::insertEffect(int index) {
    if (!list_.separatorShown()) return false;
    const int gap = takeGap();
    // The effect's index is stored as the timing value.
    if (gap >= 0) (void)insertDirection(page_, Direction::timing(KindEffect, index), gap);
    return true;
}

bool DirectionListEditor::moveDraggedDirection(int element) {
    if (!list_.separatorShown()) return false;
    const int from = positionOf(element);
    // The target gap is read before the list is laid out and the separator hidden.
    const int to = list_.getDraggableListSeparatorPos();
    list_.layoutDraggableList();
    list_.hideSeparator();
    if (from >= 0 && to >= 0) moveDirection(page_, from, to);
    return true;
}

bool DirectionListEditor::dropOnTrash(const DragSource& source) {
    if (host_.pageImageSize().isEmpty()) return false;
    const DropMeaning meaning = dropMeaning(source);
    if (meaning.kind != DropMeaning::ListItem) return false;
    // The position is looked up from the source's tag directly; if deletion fails, nothing is
    // redrawn.
    if (!deleteDirection(page_, list_.getDraggableListIndexByTag(source.tag))) return false;
    host_.redrawWorkCanvas();
    // Resetting the edit region keeps any edit from referring to the removed entry.
    host_.resetEditRegion();
    return true;
}

bool DirectionListEditor::clickItem(int element) {
    const Direction* d = directionOf(element);
    // Only stop and move times can be edited by a click; any other item asks for no rebuild.
    if (!d || (d->kind != KindStopTime && d->kind != KindMoveTime)) return false;
    const QString text = QStringLiteral("数値を入力してください");
    // The prompt starts at the current value, and the position is looked up again when the value
    // is set.
    const std::optional<std::int32_t> ms = asker_.askNumber(text, text, d->value, kUnit);
    if (ms) (void)setDirectionTime(page_, positionOf(element), *ms);
    return true;
}
