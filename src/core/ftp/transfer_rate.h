#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>
#include <utility>

// The upload rate as the transfer window shows it: taken over the recent
// past, and given anew at most every so often, so it neither jumps nor
// flickers; the window is long enough to even out the burst that first
// fills the socket's buffers.
class TransferRate {
public:
    static constexpr qint64 kWindowMs = 10000;
    static constexpr qint64 kShownEveryMs = 250;

    // Records `done` bytes at `nowMs`; the bytes per second to show now, or
    // nothing when the figure shown last still stands.
    [[nodiscard]] std::optional<qint64> sample(qint64 nowMs, qint64 done);

private:
    std::deque<std::pair<qint64, qint64>> samples_;  // (ms, bytes done)
    qint64 shownAt_ = -1;
};
