#pragma once

#include "core/model/point.h"

#include <cstdint>
#include <optional>
#include <vector>

// The codes stored in Direction::kind. Codes below 30 are regions; 30 and above
// are timing and effect entries.
enum DirectionKind : std::int16_t {
    KindRegion = 0,
    KindEffect = 30,
    KindStopTime = 41,
    KindMoveTime = 42,
    KindEffectPoint = 60,
};

// One entry of a page's direction list. A value type: copying copies the
// point array, so no two records ever share one.
struct Direction {
    std::int32_t pointCount = 0;
    // Absent for timing and effect entries; the package format tells an
    // absent array from an empty one, so the difference is kept.
    std::optional<std::vector<Point>> points;
    std::int32_t value = 0;
    std::int16_t kind = KindRegion;
    std::int32_t moveTime = 0;
    std::int16_t stopTime = 0;

    [[nodiscard]] bool isRegion() const { return kind < KindEffect; }

    static Direction timing(std::int16_t kind, std::int32_t ms) {
        Direction d;
        d.kind = kind;
        d.value = ms;
        return d;
    }
    static Direction region(std::vector<Point> outline, std::int32_t subCode = 0) {
        Direction d;
        d.pointCount = static_cast<std::int32_t>(outline.size());
        d.points = std::move(outline);
        d.value = subCode;
        return d;
    }

    friend bool operator==(const Direction&, const Direction&) = default;
};
