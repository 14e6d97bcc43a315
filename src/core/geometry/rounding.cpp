/*
 * Rounds doubles to int32 with halves to even, saturating values out of range, and uses that
 * rounding to scale image coordinates by zoom.
 */
#include "core/geometry/rounding.h"

#include <cmath>
#include <limits>

std::int32_t roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Clamping before the cast keeps the conversion defined, because casting an out-of-range
    // double to int32 is undefined behaviour.
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    // For -2.5, floor is -3 and fraction is 0.5; fmod gives -1 (odd), so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    return static_cast<std::int32_t>(result);
}

std::int32_t imageToSurface(std::int32_t xy, float zoom) {
    return roundHalfEven(static_cast<double>(xy) * static_cast<double>(zoom));
}
