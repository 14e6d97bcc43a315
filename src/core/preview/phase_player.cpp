/*
 * Each answer comes from the stored slot times alone: the first call fixes the origin of the play,
 * and a drawn phase makes the following calls wait until its slot ends.
 */
#include "core/preview/phase_player.h"

PlayClock steadyPlayClock() {
    return [] {
        return std::chrono::duration_cast<PlayTime>(std::chrono::steady_clock::now().time_since_epoch());
    };
}

PhasePlayer::Next PhasePlayer::next(PlayTime now) {
    if (stopRequested_) return {};
    if (!started_) {
        started_ = true;
        t0_ = now;
    }
    if (waiting_) {
        // While waiting, the answer names the phase that was just drawn.
        if (now < deadline_) return {Step::Wait, nextPhase_ - 1, deadline_};
        waiting_ = false;
    }
    if (nextPhase_ >= phases_.size()) return {};

    const std::size_t index = nextPhase_++;
    const PreviewPhase& phase = phases_[index];
    const PlayTime slotEnd = t0_ + std::chrono::milliseconds(phase.start + phase.time);
    if (now > slotEnd) {
        ++skipped_;
        return {Step::Skip, index, {}};
    }
    deadline_ = slotEnd;
    waiting_ = true;
    ++drawn_;
    return {Step::Draw, index, {}};
}
