/*
 * Keeps the detector's panel proposals for the working page, each with its accept or reject state.
 * detect reads the picture through detectPanelsIn and rebuilds the list in reading order. On a
 * reorder it carries a decision over to an outline that is equal point for point. The list is
 * cleared whenever the session signals pageImageChanged. accept and acceptAll pass outlines to
 * session_.addPanels and mark them only when that call succeeds. current_ stays either on a
 * pending proposal or at -1.
 */
#include "core/detect/panel_proposals.h"

#include <algorithm>

#include "core/detect/picture_panels.h"
#include "core/directions/direction_list_ops.h"
#include "core/session/session.h"

PanelProposals::PanelProposals(Session& session) : QObject(&session), session_(session) {
    connect(&session, &Session::pageImageChanged, this, &PanelProposals::clear);
}

PanelProposals::Result PanelProposals::proposeForWorkingPage(ReadingOrder order) {
    return detect(order, false);
}

PanelProposals::Result PanelProposals::reorder(ReadingOrder order) {
    // With no active proposals there is nothing to reorder; the default Result reports Proposed
    // with no error.
    if (!active_) return {};
    return detect(order, true);
}

PanelProposals::Result PanelProposals::detect(ReadingOrder order, bool keepDecisions) {
    const QString& path = session_.work().workingPage.imagePath;
    if (path.isEmpty()) return {Result::Kind::NoPicture, {}};
    PicturePanels found = detectPanelsIn(path, order);
    // On a failed read the earlier proposals stay as they were.
    if (!found.ok()) return {Result::Kind::Unreadable, found.error};
    std::vector<Proposal> next;
    for (std::vector<Point>& outline : found.outlines) {
        // The match is by exact outline equality, so an outline that shifts by one point comes
        // back Pending.
        const auto before = std::find_if(proposals_.begin(), proposals_.end(),
                                         [&](const Proposal& p) { return p.outline == outline; });
        // proposeForWorkingPage passes false, so every proposal starts Pending even when detection
        // repeats the same outlines.
        const bool decided = keepDecisions && before != proposals_.end();
        next.push_back({std::move(outline), decided ? before->state : State::Pending});
    }
    proposals_ = std::move(next);
    order_ = order;
    active_ = true;
    // Searching from -1 picks the first pending proposal, or -1 when none is left; only changed is
    // emitted here.
    current_ = nextPending(-1);
    emit changed();
    return {};
}

bool PanelProposals::isPending(int index) const {
    return index >= 0 && std::size_t(index) < proposals_.size() &&
           proposals_[std::size_t(index)].state == State::Pending;
}

int PanelProposals::pendingCount() const {
    return int(std::count_if(proposals_.begin(), proposals_.end(),
                             [](const Proposal& p) { return p.state == State::Pending; }));
}

// Looks forward first, then back: with states Accepted, Pending, Rejected, Pending and index 3,
// nothing lies ahead, so it returns 1.
int PanelProposals::nextPending(int index) const {
    for (int i = index + 1; i < int(proposals_.size()); ++i)
        if (isPending(i)) return i;
    for (int i = index - 1; i >= 0; --i)
        if (isPending(i)) return i;
    return -1;
}

void PanelProposals::setCurrent(int index) {
    // Any index that is not pending clears the current proposal.
    const int current = isPending(index) ? index : -1;
    if (current == current_) return;
    current_ = current;
    emit currentChanged();
}

bool PanelProposals::accept(int index) {
    if (!isPending(index)) return false;
    Proposal& proposal = proposals_[std::size_t(index)];
    // If the session refuses the region, the proposal stays pending and nothing is emitted.
    if (!session_.addPanels({proposal.outline})) return false;
    proposal.state = State::Accepted;
    if (current_ == index) current_ = nextPending(index);
    // Selects the last used entry of the working page.
    session_.selectEntry(usedDirectionCount(session_.work().workingPage) - 1);
    emit changed();
    return true;
}

int PanelProposals::acceptAll() {
    PanelOutlines outlines;
    for (const Proposal& p : proposals_)
        if (p.state == State::Pending) outlines.push_back(p.outline);
    // Every pending outline goes in one addPanels call; if it fails, no state changes and 0 is
    // returned.
    if (!session_.addPanels(outlines)) return 0;
    for (Proposal& p : proposals_)
        if (p.state == State::Pending) p.state = State::Accepted;
    current_ = -1;
    emit changed();
    return int(outlines.size());
}

bool PanelProposals::reject(int index) {
    if (!isPending(index)) return false;
    proposals_[std::size_t(index)].state = State::Rejected;
    if (current_ == index) current_ = nextPending(index);
    emit changed();
    return true;
}

void PanelProposals::clear() {
    // Skips the signal when there is nothing to clear.
    if (!active_ && proposals_.empty()) return;
    proposals_.clear();
    active_ = false;
    current_ = -1;
    emit changed();
}
