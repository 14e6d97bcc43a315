#pragma once

#include <cstdint>

#include "core/model/page.h"

// Edits of the working page's direction list. Gaps are numbered as in the
// list: gap k lies before position k, gap count after the last entry.

// Stores `direction` at `gap` (a gap past the end is the end); the entries
// from there on move one place back. False for a negative gap.
[[nodiscard]] bool insertDirection(WorkingPage& page, const Direction& direction, int gap);

// Moves the entry at `from` into gap `to`. Dropping next to itself (to =
// from or from + 1) changes nothing. False when nothing moved.
bool moveDirection(WorkingPage& page, int from, int to);

// Removes the entry at `position`; the later entries move up one place.
[[nodiscard]] bool deleteDirection(WorkingPage& page, int position);

// Sets the time of a stop or move entry; other kinds are left alone.
[[nodiscard]] bool setDirectionTime(WorkingPage& page, int position, std::int32_t ms);

// The number of entries that are really there: the count, bounded by the array.
[[nodiscard]] int usedDirectionCount(const WorkingPage& page);
