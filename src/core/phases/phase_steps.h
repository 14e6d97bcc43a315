#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/directions/effect.h"
#include "core/geometry/hit_test.h"
#include "core/model/point.h"

using Outline = std::vector<Point>;

// Receives phases one at a time, so no caller ever holds a whole move or
// effect in memory: a long move time makes a long file, not a large heap.
class PhaseSink {
public:
    virtual ~PhaseSink() = default;
    virtual void phase(std::span<const Point> outline, std::int32_t stopTime) = 0;
};

// The box of a phase's points, as the camera and the moves measure it: no
// points give (0, 0, 1, 1), one point (x, y) gives (x, y, x + 1, y + 1),
// more the smallest and largest coordinates.
[[nodiscard]] Box phaseBox(std::span<const Point> points);
[[nodiscard]] inline std::int64_t boxWidth(const Box& b) {
    return std::int64_t{b.right} - b.left;
}
[[nodiscard]] inline std::int64_t boxHeight(const Box& b) {
    return std::int64_t{b.bottom} - b.top;
}

// Adding and taking away 1.5 * 2^52 leaves no fraction bits, so the addition
// itself rounds, to nearest with halves to even; exact for values below 2^51.
[[nodiscard]] inline double roundedByAddition(double value) {
    constexpr double kShift = 6755399441055744.0;
    return (value + kShift) - kShift;
}

// The rounding of core/geometry/rounding.h (nearest, halves to even, 32-bit
// saturation, NaN gives 0) made inline for the phase writer, which rounds
// every coordinate of every step: the out-of-line helper triples the time
// of writing a long work.
[[nodiscard]] inline double roundedForStep(double value) {
    return std::fabs(value) < 2251799813685248.0 ? roundedByAddition(value) : std::nearbyint(value);
}

[[nodiscard]] inline std::int32_t roundForStep(double value) {
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (std::fabs(value) < kHigh) return static_cast<std::int32_t>(roundedForStep(value));
    if (std::isnan(value)) return 0;
    return value < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

// The interpolated steps of a move from `from` to `to` taking `moveTime` ms:
// moveTime div 50 steps of 50 ms (a time of 0 or less counts as 50), the
// first repeating `from`, the last one step short of `to`.
void interpolateMove(const Outline& from, const Outline& to, std::int32_t moveTime, PhaseSink& sink);

// An effect placed on an outline: the effect's points as shifts, each with
// the stop and move time in force when it was read. Its phases are made when
// they are written; only where it leaves the camera is kept.
class EffectRun {
public:
    EffectRun(const Effect& effect, const Outline& start);

    [[nodiscard]] bool empty() const { return shifts_.empty(); }
    // The outline of the run's last phase.
    [[nodiscard]] const Outline& end() const { return end_; }
    void write(PhaseSink& sink) const;

private:
    struct Shift {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::int32_t stopTime = 0;
        std::int32_t moveTime = 0;
    };
    // A shift of more than 100 ms moves in `count` steps of (cx, cy); a
    // shorter one jumps in a single phase.
    struct ShiftSteps {
        std::int64_t count = 0;
        std::int64_t cx = 0;
        std::int64_t cy = 0;
    };
    static ShiftSteps shiftSteps(const Shift& shift);

    Outline start_;
    std::vector<Shift> shifts_;
    Outline end_;
};
