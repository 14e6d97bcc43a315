#include "core/phases/phase_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kStepMs = 50;

std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void shiftInto(const Outline& outline, std::int64_t dx, std::int64_t dy, Outline& out) {
    out.resize(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
        out[i] = {clampToInt32(outline[i].x + dx), clampToInt32(outline[i].y + dy)};
}

// The running offset after `steps` steps of `perStep`, never past `target`
// in the direction of travel.
std::int64_t offsetAfter(std::int64_t steps, std::int64_t perStep, std::int32_t target) {
    const std::int64_t v = steps * perStep;
    return target >= 0 ? std::min<std::int64_t>(v, target) : std::max<std::int64_t>(v, target);
}

// The scale of one axis at step g of s: from `fromSize` toward `toSize`.
double stepScale(std::int64_t fromSize, std::int64_t toSize, std::int64_t g, std::int64_t s) {
    if (fromSize == 0) return 1.0;
    return ((static_cast<double>(toSize) / static_cast<double>(fromSize) - 1.0) * static_cast<double>(g)) /
               static_cast<double>(s) +
           1.0;
}

// A coordinate scaled about `origin`, rounded, before the step's shift.
double scaledAbout(std::int32_t v, std::int32_t origin, double factor) {
    return roundedForStep(static_cast<double>(v - std::int64_t{origin}) * factor) + origin;
}

// Whether every coordinate of a step on one axis stays so far inside the
// 32-bit range that no rounding needs its checks: the points lie within the
// origin's box, so `size` bounds their distance from it.
bool withinExactRange(std::int64_t size, double factor, std::int32_t origin, double shift) {
    return std::fabs(factor) * static_cast<double>(size) + std::abs(static_cast<double>(origin)) +
               std::fabs(shift) <
           2147483000.0;
}

// The step's coordinate as scaledAbout and roundForStep give it, for values
// withinExactRange, where neither rounding needs its range checks.
inline std::int32_t exactStep(std::int32_t v, std::int32_t origin, double factor, double shift) {
    const double scaled = roundedByAddition(static_cast<double>(v - std::int64_t{origin}) * factor) + origin;
    return static_cast<std::int32_t>(roundedByAddition(scaled + shift));
}

}  // namespace

Box phaseBox(std::span<const Point> points) {
    if (points.empty()) return {0, 0, 1, 1};
    if (points.size() == 1)
        return {points[0].x, points[0].y, clampToInt32(std::int64_t{points[0].x} + 1),
                clampToInt32(std::int64_t{points[0].y} + 1)};
    return PointsBounds(points);
}

void interpolateMove(const Outline& from, const Outline& to, std::int32_t moveTime, PhaseSink& sink) {
    const std::int64_t s = (moveTime <= 0 ? kStepMs : moveTime) / kStepMs;
    if (s == 0 || from.empty()) return;
    const Box p = phaseBox(from);
    const Box q = phaseBox(to);
    // A box of zero size cannot be scaled up, so such a move scales the
    // target down toward the source's size instead, with the source's count
    // of points.
    const std::int64_t pw = boxWidth(p);
    const std::int64_t ph = boxHeight(p);
    const std::int64_t qw = boxWidth(q);
    const std::int64_t qh = boxHeight(q);
    const bool fromTarget = (pw == 0 && qw != 0) || (ph == 0 && qh != 0);
    const Outline& base = fromTarget ? to : from;
    const Box& origin = fromTarget ? q : p;
    const std::size_t n = std::min(from.size(), base.size());
    Outline step(n);
    for (std::int64_t g = 0; g < s; ++g) {
        const double fx = fromTarget ? stepScale(qw, pw, s - g - 1, s) : stepScale(pw, qw, g, s);
        const double fy = fromTarget ? stepScale(qh, ph, s - g - 1, s) : stepScale(ph, qh, g, s);
        const double shiftX = (static_cast<double>(std::int64_t{q.left} - p.left) * static_cast<double>(g)) /
                              static_cast<double>(s);
        const double shiftY = (static_cast<double>(std::int64_t{q.top} - p.top) * static_cast<double>(g)) /
                              static_cast<double>(s);
        if (withinExactRange(boxWidth(origin), fx, origin.left, shiftX) &&
            withinExactRange(boxHeight(origin), fy, origin.top, shiftY)) {
            for (std::size_t i = 0; i < n; ++i)
                step[i] = {exactStep(base[i].x, origin.left, fx, shiftX),
                           exactStep(base[i].y, origin.top, fy, shiftY)};
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                step[i] = {roundForStep(scaledAbout(base[i].x, origin.left, fx) + shiftX),
                           roundForStep(scaledAbout(base[i].y, origin.top, fy) + shiftY)};
            }
        }
        sink.phase(step, kStepMs);
    }
}

EffectRun::ShiftSteps EffectRun::shiftSteps(const Shift& shift) {
    ShiftSteps st;
    st.count = (std::int64_t{shift.moveTime} - 1) / kStepMs;
    if (st.count > 1) {
        const double time = shift.moveTime;
        st.cx = roundForStep(static_cast<double>(std::int64_t{shift.dx} * kStepMs) / time);
        st.cy = roundForStep(static_cast<double>(std::int64_t{shift.dy} * kStepMs) / time);
    }
    return st;
}

EffectRun::EffectRun(const Effect& effect, const Outline& start) : start_(start), end_(start) {
    std::int32_t stop = 0;
    std::int32_t move = 0;
    const auto count = std::min<std::size_t>(effect.directions.size(), std::max(0, effect.directionCount));
    for (std::size_t i = 0; i < count; ++i) {
        const Direction& d = effect.directions[i];
        if (d.kind == KindStopTime) stop = d.value;
        if (d.kind == KindMoveTime) move = d.value;
        if (d.kind == KindEffectPoint && d.points && !d.points->empty())
            shifts_.push_back({d.points->front().x, d.points->front().y, stop, move});
    }
    // Where each shift leaves the outline, without making its phases.
    Outline next;
    for (const Shift& shift : shifts_) {
        const ShiftSteps st = shiftSteps(shift);
        if (st.count <= 1)
            shiftInto(end_, shift.dx, shift.dy, next);
        else
            shiftInto(end_, offsetAfter(st.count, st.cx, shift.dx), offsetAfter(st.count, st.cy, shift.dy),
                      next);
        end_.swap(next);
    }
}

void EffectRun::write(PhaseSink& sink) const {
    if (start_.empty()) return;  // phases without points are never written
    Outline outline = start_;
    Outline moved;
    for (const Shift& shift : shifts_) {
        const ShiftSteps st = shiftSteps(shift);
        if (st.count <= 1) {
            shiftInto(outline, shift.dx, shift.dy, moved);
            sink.phase(moved, shift.stopTime);
        } else {
            if (shift.stopTime != 0) sink.phase(outline, shift.stopTime);
            for (std::int64_t i = 1; i <= st.count; ++i) {
                shiftInto(outline, offsetAfter(i, st.cx, shift.dx), offsetAfter(i, st.cy, shift.dy), moved);
                sink.phase(moved, kStepMs);
            }
        }
        outline.swap(moved);
    }
}
