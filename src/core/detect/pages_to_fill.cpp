/*
 * Picks the pages that should get detected panel regions and writes the results back. pagesToFill
 * lists them with the picture each shows. After detection fills outlines, fillPages checks again
 * that each page still shows that picture and holds no region before appending, so pages changed
 * in the meantime are left alone.
 */
#include "core/detect/pages_to_fill.h"

#include <algorithm>

namespace {

bool wantsPanels(const QString& imagePath, const std::vector<Direction>& entries, std::int32_t count) {
    // A page wants panels when it has a picture and holdsRegions finds none among its directions.
    return !imagePath.isEmpty() && !holdsRegions(entries, count);
}

bool wantsPanels(const WorkingPage& page) {
    return wantsPanels(page.imagePath, page.directions, page.directionCount);
}

bool wantsPanels(const Page& page) {
    return wantsPanels(page.imagePath, page.directions, page.directionCount);
}

int storedCount(const Work& work) {
    // Clamped so that a negative pageCount, or one beyond pages.size(), never indexes past the
    // stored pages.
    return std::clamp(work.pageCount, 0, static_cast<std::int32_t>(work.pages.size()));
}

// Fills `page` when it shows `imagePath` and has no region yet.
template <typename AnyPage>
bool fill(AnyPage& page, const PageToFill& found) {
    if (found.outlines.empty() || page.imagePath != found.imagePath || !wantsPanels(page)) return false;
    appendPanelRegions(page.directions, page.directionCount, found.outlines);
    return true;
}

}  // namespace

std::vector<PageToFill> pagesToFill(const Work& work, bool workingPageUnstored) {
    // currentPage is 1-based; an index outside 0..stored-1 means the working page is not a stored
    // page.
    const int workingIndex = work.currentPage - 1;
    const int stored = storedCount(work);
    const bool workingStands = workingIndex < 0 || workingIndex >= stored || workingPageUnstored;
    const PageToFill working{PageToFill::WorkingPageIndex, work.workingPage.imagePath, {}};
    const bool workingWants = workingStands && wantsPanels(work.workingPage);
    std::vector<PageToFill> pages;
    for (int i = 0; i < stored; ++i) {
        const Page& page = work.pages[std::size_t(i)];
        // Where the working page stands for this index, it takes this place in page order, and the
        // stored page itself is not listed.
        if (i == workingIndex && workingStands) {
            if (workingWants) pages.push_back(working);
        } else if (wantsPanels(page)) {
            pages.push_back({i, page.imagePath, {}});
        }
    }
    if (workingWants && (workingIndex < 0 || workingIndex >= stored)) pages.push_back(working);
    return pages;
}

int fillPages(Work& work, const std::vector<PageToFill>& found, bool workingPageUnstored) {
    const int workingIndex = work.currentPage - 1;
    int filled = 0;
    for (const PageToFill& f : found) {
        if (f.storedIndex == PageToFill::WorkingPageIndex) {
            filled += fill(work.workingPage, f);
        } else if (f.storedIndex >= 0 && f.storedIndex < storedCount(work) &&
                   fill(work.pages[std::size_t(f.storedIndex)], f)) {
            // A working page that shows this stored page unchanged gets the same regions, but is
            // not counted a second time.
            if (f.storedIndex == workingIndex && !workingPageUnstored) (void)fill(work.workingPage, f);
            ++filled;
        }
    }
    return filled;
}
