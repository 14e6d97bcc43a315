#pragma once

#include <cstdint>
#include <vector>

// A plane of cell flags, row by row; the searches run on a transposed copy
// to look for upright lines with the code that looks for level ones.
struct CellGrid {
    std::vector<std::uint8_t> cells;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool at(int x, int y) const {
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    [[nodiscard]] CellGrid transposed() const {
        CellGrid t{std::vector<std::uint8_t>(cells.size()), height, width};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                t.cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)] =
                    cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        return t;
    }
};
