#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "core/detect/panel_detector.h"
#include "core/detect/panel_regions.h"

class Session;

// The panels the detector proposes for the working page's picture, in
// reading order, each waiting until the author accepts or rejects it. They
// are no part of the work, so deciding about them is no undo step; what an
// acceptance adds goes through the session as one. They go when the working
// page shows another picture.
class PanelProposals : public QObject {
    Q_OBJECT
public:
    enum class State { Pending, Accepted, Rejected };
    struct Proposal {
        std::vector<Point> outline;
        State state = State::Pending;
    };
    struct Result {
        enum class Kind { Proposed, NoPicture, Unreadable };
        Kind kind = Kind::Proposed;
        QString error;  // why the picture could not be read
    };

    // A child of the session, which it follows.
    explicit PanelProposals(Session& session);

    // Reads the working page's picture and proposes its panels in `order`,
    // in place of the proposals before.
    [[nodiscard]] Result proposeForWorkingPage(ReadingOrder order);
    // The proposals made again in another order: a panel proposed again
    // keeps what the author decided about it, so they are only renumbered.
    [[nodiscard]] Result reorder(ReadingOrder order);

    // Whether proposals were made for the picture the working page shows.
    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] ReadingOrder order() const { return order_; }
    // Every proposal in reading order; its number is its place + 1.
    [[nodiscard]] const std::vector<Proposal>& all() const { return proposals_; }
    [[nodiscard]] bool isPending(int index) const;
    [[nodiscard]] int pendingCount() const;
    // The proposal the author looks at, shown apart on the canvas; -1 for
    // none. Proposing makes the first one current.
    [[nodiscard]] int current() const { return current_; }
    void setCurrent(int index);

    // Adds proposal `index` as a region at the end of the working page (one
    // undo step) and selects it there, to be corrected in place. Deciding
    // about the current proposal makes the next pending one current.
    bool accept(int index);
    // Adds every pending proposal in reading order as one undo step; the number added.
    int acceptAll();
    bool reject(int index);
    void clear();

signals:
    // Proposals were made, decided about or cleared.
    void changed();
    // Another proposal became current.
    void currentChanged();

private:
    [[nodiscard]] Result detect(ReadingOrder order, bool keepDecisions);
    // The proposal the author goes on with once `index` is decided: the next
    // pending one in reading order, else the one before.
    [[nodiscard]] int nextPending(int index) const;

    Session& session_;
    std::vector<Proposal> proposals_;
    ReadingOrder order_ = ReadingOrder::RightToLeft;
    bool active_ = false;
    int current_ = -1;
};
