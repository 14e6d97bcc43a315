#pragma once

#include "core/model/work.h"
#include "core/session/vector_change.h"

#include <optional>

// The parts of the work an edit may change, taken before the edit. Page
// edits take the page list too; edits of the working page leave it out, so
// a mouse drag never copies the whole work.
struct WorkCapture {
    std::optional<std::vector<Page>> pages;
    std::int32_t pageCount = 0;
    WorkingPage workingPage;
    std::int32_t currentPage = 1;

    [[nodiscard]] static WorkCapture of(const Work& work, bool withPages);
};

// What one edit changed, as an undo step keeps it: only the pages and
// entries that differ, never the page images themselves (pages name them).
struct WorkChange {
    VectorChange<Page> pages;
    std::int32_t pageCountBefore = 0, pageCountAfter = 0;
    VectorChange<Direction> directions;
    std::int32_t directionCountBefore = 0, directionCountAfter = 0;
    QString imageBefore, imageAfter;
    std::int32_t currentPageBefore = 1, currentPageAfter = 1;

    [[nodiscard]] static WorkChange between(const WorkCapture& before, const Work& after);

    [[nodiscard]] bool touchesPages() const { return !pages.empty() || pageCountBefore != pageCountAfter; }
    [[nodiscard]] bool touchesWorkingPage() const {
        return !directions.empty() || directionCountBefore != directionCountAfter || touchesImage();
    }
    [[nodiscard]] bool touchesImage() const { return imageBefore != imageAfter; }
    [[nodiscard]] bool touchesCurrentPage() const { return currentPageBefore != currentPageAfter; }
    [[nodiscard]] bool empty() const { return !touchesPages() && !touchesWorkingPage() && !touchesCurrentPage(); }

    // Redoes (forward) or undoes the edit on a work in the state it left (or found).
    void apply(Work& work, bool forward) const;
};

// The name of an edit of the working page's entries, as the undo menu shows
// it ("領域の追加", "時間の変更", ...), read from what changed.
[[nodiscard]] QString describeEntryEdit(const WorkChange& change);
