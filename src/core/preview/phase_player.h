#pragma once

#include "core/preview/preview_phase.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

// Play time: a monotonic clock reading from an arbitrary origin.
using PlayTime = std::chrono::microseconds;
using PlayClock = std::function<PlayTime()>;

// The steady clock of the machine.
[[nodiscard]] PlayClock steadyPlayClock();

// The timetable of a preview. Asked with the time "now", it says what to do
// next: draw a phase, skip one, wait until a given time, or end. Phase i
// owns the slot from start_i to start_i + time_i, measured from the
// beginning of the play. A phase is drawn when its slot is not over yet and
// stays until the slot ends; a phase whose slot is over is skipped. So a late
// play drops phases until it is on time again, the total playing time stays
// the sum of the times, and waking a little late never costs a phase. The
// driver does the drawing and the waiting; the player holds no clock.
class PhasePlayer {
public:
    enum class Step { Draw, Skip, Wait, Finished };
    struct Next {
        Step step = Step::Finished;
        std::size_t phase = 0;  // for Draw and Skip
        PlayTime wakeAt{};      // for Wait: the earliest time worth asking again
    };

    explicit PhasePlayer(std::vector<PreviewPhase> phases) : phases_(std::move(phases)) {}

    [[nodiscard]] Next next(PlayTime now);
    // Ends the play at once: the next answer is Finished.
    void stop() { stopRequested_ = true; }

    [[nodiscard]] const std::vector<PreviewPhase>& phases() const { return phases_; }
    [[nodiscard]] int drawnCount() const { return drawn_; }
    [[nodiscard]] int skippedCount() const { return skipped_; }

private:
    std::vector<PreviewPhase> phases_;
    std::size_t nextPhase_ = 0;
    bool started_ = false;
    bool waiting_ = false;
    bool stopRequested_ = false;
    PlayTime t0_{};
    PlayTime deadline_{};
    int drawn_ = 0;
    int skipped_ = 0;
};
