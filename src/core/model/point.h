#pragma once

#include <cstdint>

// A point in image coordinates: pixels of the page image at 1:1, origin at the
// top-left corner, y growing downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
