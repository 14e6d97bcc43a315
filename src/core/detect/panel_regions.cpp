/*
 * Appends detected outlines as region entries to a page's direction array. Entries past the used
 * count are dropped first. Any default entry of a fresh page whose kind the page lacks is added
 * before the regions.
 */
#include "core/detect/panel_regions.h"

#include <algorithm>

#include "core/model/work.h"

namespace {

// Clamps the count to 0 and to the array size: 7 with 5 entries gives 5, and -2 gives 0.
std::size_t usedCount(const std::vector<Direction>& entries, std::int32_t count) {
    return std::min(entries.size(), static_cast<std::size_t>(std::max(count, 0)));
}

}  // namespace

bool holdsRegions(const std::vector<Direction>& entries, std::int32_t count) {
    const auto end = entries.begin() + static_cast<std::ptrdiff_t>(usedCount(entries, count));
    return std::any_of(entries.begin(), end, [](const Direction& d) { return d.isRegion(); });
}

void appendPanelRegions(std::vector<Direction>& entries, std::int32_t& count, const PanelOutlines& outlines) {
    if (outlines.empty()) return;
    entries.resize(usedCount(entries, count));
    // Built once, from a fresh Work after resetWorkingPage.
    static const std::vector<Direction> starting = [] {
        Work fresh;
        resetWorkingPage(fresh);
        return fresh.workingPage.directions;
    }();
    std::vector<Direction> unset;
    // A starting entry is added only when no kept entry has its kind.
    for (const Direction& time : starting)
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Direction& d) { return d.kind == time.kind; }))
            unset.push_back(time);
    entries.insert(entries.end(), unset.begin(), unset.end());
    for (const std::vector<Point>& outline : outlines) entries.push_back(Direction::region(outline));
    // The count now covers every appended entry.
    count = static_cast<std::int32_t>(entries.size());
}
