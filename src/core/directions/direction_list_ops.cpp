/*
 * Edits a working page's direction list in place, treating directionCount as the number of live
 * entries, whether the array holds more entries than that or fewer. Each edit first bounds its
 * positions by usedDirectionCount. Insert and delete also trim the array to that count, so
 * afterwards the array size and the count agree.
 */
#include "core/directions/direction_list_ops.h"

#include <algorithm>

int usedDirectionCount(const WorkingPage& page) {
    // The count is clamped on both sides: a negative count gives 0, and a count above the array
    // size gives the size, e.g. count 7 with 5 entries gives 5.
    return std::clamp(page.directionCount, 0, static_cast<std::int32_t>(page.directions.size()));
}

namespace {

// Drops array elements past the count, left behind by earlier deletions.
void trimToCount(WorkingPage& page) {
    page.directionCount = usedDirectionCount(page);
    page.directions.resize(static_cast<std::size_t>(page.directionCount));
}

}  // namespace

bool insertDirection(WorkingPage& page, const Direction& direction, int gap) {
    if (gap < 0) return false;
    trimToCount(page);
    // A gap past the end means the end: gap 9 on a three-entry list inserts at position 3.
    const int at = std::min(gap, page.directionCount);
    page.directions.insert(page.directions.begin() + at, direction);
    ++page.directionCount;
    return true;
}

bool moveDirection(WorkingPage& page, int from, int to) {
    const int count = usedDirectionCount(page);
    if (from < 0 || from >= count || to < 0 || to > count) return false;
    // Dropping into the gap just before or just after the entry leaves the order as it was, so no
    // move is reported.
    if (to == from || to == from + 1) return false;
    auto first = page.directions.begin();
    // For an earlier gap, rotating [to, from] brings the entry to position to; for a later gap,
    // [from, to) rotates left and the entry lands at to - 1, e.g. from 1 into gap 4 puts it at 3.
    if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    else
        std::rotate(first + from, first + from + 1, first + to);
    return true;
}

bool deleteDirection(WorkingPage& page, int position) {
    const int count = usedDirectionCount(page);
    if (position < 0 || position >= count) return false;
    trimToCount(page);
    page.directions.erase(page.directions.begin() + position);
    --page.directionCount;
    return true;
}

bool setDirectionTime(WorkingPage& page, int position, std::int32_t ms) {
    if (position < 0 || position >= usedDirectionCount(page)) return false;
    Direction& d = page.directions[static_cast<std::size_t>(position)];
    if (d.kind != KindStopTime && d.kind != KindMoveTime) return false;
    d.value = ms;
    return true;
}
