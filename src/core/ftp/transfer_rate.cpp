/*
 * Keeps samples from the last kWindowMs and reports their average byte rate, at most every
 * kShownEveryMs.
 */
#include "core/ftp/transfer_rate.h"

std::optional<qint64> TransferRate::sample(qint64 nowMs, qint64 done) {
    samples_.emplace_back(nowMs, done);
    while (samples_.size() > 1 && nowMs - samples_.front().first > kWindowMs) samples_.pop_front();
    if (shownAt_ >= 0 && nowMs - shownAt_ < kShownEveryMs) return std::nullopt;
    const auto& [then, doneThen] = samples_.front();
    if (nowMs - then < kShownEveryMs) return std::nullopt;
    shownAt_ = nowMs;
    // E.g. 500000 bytes over 2000 ms gives 250000.
    return (done - doneThen) * 1000 / (nowMs - then);
}
