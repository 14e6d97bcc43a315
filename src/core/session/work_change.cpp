/*
 * Records what one edit does to a Work so an undo step can replay it either way. Call
 * WorkCapture::of on the work before the edit and WorkChange::between with the same work after it.
 * between keeps only the differing slice of the page list (if captured) and of the working page's
 * entries, plus the before and after scalars. apply then swaps those slices and scalars in place.
 * describeEntryEdit names the step from the entry slices alone.
 */
#include "core/session/work_change.h"

#include <QStringList>

// Without withPages, pages stays empty; between then leaves change.pages empty, and its apply
// erases and inserts nothing.
WorkCapture WorkCapture::of(const Work& work, bool withPages) {
    WorkCapture capture;
    if (withPages) capture.pages = work.pages;
    capture.pageCount = work.pageCount;
    capture.workingPage = work.workingPage;
    capture.currentPage = work.currentPage;
    return capture;
}

WorkChange WorkChange::between(const WorkCapture& before, const Work& after) {
    WorkChange change;
    if (before.pages) change.pages = VectorChange<Page>::between(*before.pages, after.pages);
    change.pageCountBefore = before.pageCount;
    change.pageCountAfter = after.pageCount;
    // Entries are always diffed, since the working page is always captured.
    change.directions = VectorChange<Direction>::between(before.workingPage.directions, after.workingPage.directions);
    change.directionCountBefore = before.workingPage.directionCount;
    change.directionCountAfter = after.workingPage.directionCount;
    change.imageBefore = before.workingPage.imagePath;
    change.imageAfter = after.workingPage.imagePath;
    change.currentPageBefore = before.currentPage;
    change.currentPageAfter = after.currentPage;
    return change;
}

// The work must be in the state the change reaches from the other direction, or the slices land on
// the wrong elements.
void WorkChange::apply(Work& work, bool forward) const {
    pages.apply(work.pages, forward);
    work.pageCount = forward ? pageCountAfter : pageCountBefore;
    directions.apply(work.workingPage.directions, forward);
    work.workingPage.directionCount = forward ? directionCountAfter : directionCountBefore;
    work.workingPage.imagePath = forward ? imageAfter : imageBefore;
    work.currentPage = forward ? currentPageAfter : currentPageBefore;
}

namespace {

int countRegions(const std::vector<Direction>& entries) {
    return int(std::count_if(entries.begin(), entries.end(), [](const Direction& d) { return d.isRegion(); }));
}

bool allTimes(const std::vector<Direction>& entries) {
    return std::all_of(entries.begin(), entries.end(),
                       [](const Direction& d) { return d.kind == KindStopTime || d.kind == KindMoveTime; });
}

bool allEffects(const std::vector<Direction>& entries) {
    return std::all_of(entries.begin(), entries.end(), [](const Direction& d) { return d.kind == KindEffect; });
}

// The entries only changed places: the same entries, in another order.
bool isReorder(const WorkChange& change) {
    // A change with no differing entries has two empty slices, which pass both checks and count as
    // a reorder.
    if (change.directions.before.size() != change.directions.after.size()) return false;
    return std::is_permutation(change.directions.before.begin(), change.directions.before.end(),
                               change.directions.after.begin(), change.directions.after.end());
}

QString kindOf(const std::vector<Direction>& entries) {
    // The checks run in order, so an all-region list is named a region even if it could match a
    // later check.
    if (countRegions(entries) == int(entries.size())) return QStringLiteral("領域");
    if (allTimes(entries)) return QStringLiteral("時間");
    if (allEffects(entries)) return QStringLiteral("特殊効果");
    return QStringLiteral("演出");
}

}  // namespace

QString describeEntryEdit(const WorkChange& change) {
    const auto& removed = change.directions.before;
    const auto& added = change.directions.after;
    if (isReorder(change)) return QStringLiteral("演出の移動");
    if (removed.empty() && !added.empty()) return kindOf(added) + QStringLiteral("の追加");
    if (added.empty() && !removed.empty()) return kindOf(removed) + QStringLiteral("の削除");
    // Equal sizes mean entries were replaced one for one; for example, {A} becoming {A'} with both
    // regions gives "領域の変更".
    if (added.size() == removed.size()) return kindOf(added) + QStringLiteral("の変更");
    // Counts that differ and are both non-zero get the general name.
    return QStringLiteral("演出の変更");
}
