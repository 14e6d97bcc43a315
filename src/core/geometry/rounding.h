#pragma once

#include <cstdint>

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the 32-bit range saturate and NaN gives 0, so coordinates
// from outside input never overflow.
[[nodiscard]] std::int32_t roundHalfEven(double value);

// Image to surface pixels at zoom `zoom`: xy × zoom, rounded half to even.
[[nodiscard]] std::int32_t imageToSurface(std::int32_t xy, float zoom);
