/*
 * Turns a page picture into the cell grids the panel search reads. averageBlocks averages each
 * block of scale x scale pixels. estimateBackground takes the paper colour and an ink threshold
 * from the border ring. buildInkMap marks cells beyond that threshold as ink and cells far beyond
 * it as strong. Then fillEnclosed marks as occupied every cell the border cannot reach through
 * non-ink cells. Each step feeds the next, so they run in that order.
 */
#include "core/detect/ink_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The largest difference in any one channel: (200, 100, 50) and (190, 120, 50) are 20 apart.
int distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Block averages of the page, `scale` page pixels a side. Only 32-bit and
// 8-bit grey pictures are read directly; anything else is converted first.
std::vector<Rgb> averageBlocks(const QImage& source, int scale, int width, int height) {
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const bool direct = grey || source.format() == QImage::Format_RGB32 ||
                        source.format() == QImage::Format_ARGB32 ||
                        source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage page = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    std::vector<Rgb> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // For each cell of the current cell row: red, green and blue sums and a pixel count; grey
    // pictures use only the first sum.
    std::vector<std::array<std::uint32_t, 4>> sums(static_cast<std::size_t>(width));
    for (int cy = 0; cy < height; ++cy) {
        std::fill(sums.begin(), sums.end(), std::array<std::uint32_t, 4>{});
        const int y1 = std::min(page.height(), (cy + 1) * scale);
        for (int y = cy * scale; y < y1; ++y) {
            // Cell by cell along the line: no division per pixel.
            for (int cx = 0, x = 0; cx < width; ++cx) {
                auto& s = sums[static_cast<std::size_t>(cx)];
                const int x1 = std::min(page.width(), x + scale);
                if (grey) {
                    const uchar* line = page.constScanLine(y);
                    for (; x < x1; ++x) s[0] += line[x];
                } else {
                    const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
                    for (; x < x1; ++x) {
                        const QRgb p = line[x];
                        s[0] += static_cast<std::uint32_t>(qRed(p));
                        s[1] += static_cast<std::uint32_t>(qGreen(p));
                        s[2] += static_cast<std::uint32_t>(qBlue(p));
                    }
                }
                // The pixels this cell took from this line; zero if the cell starts past the
                // page's right edge.
                s[3] += static_cast<std::uint32_t>(std::max(0, x1 - cx * scale));
            }
        }
        for (int cx = 0; cx < width; ++cx) {
            const auto& s = sums[static_cast<std::size_t>(cx)];
            // At least 1, so a cell with no pixels averages to zero rather than dividing by zero.
            const std::uint32_t n = std::max<std::uint32_t>(1, s[3]);
            Rgb& c = cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(cx)];
            c.r = static_cast<int>(s[0] / n);
            c.g = grey ? c.r : static_cast<int>(s[1] / n);
            c.b = grey ? c.r : static_cast<int>(s[2] / n);
        }
    }
    return cells;
}

struct Background {
    Rgb colour;
    int threshold = 0;  // distances above it are ink
    double borderShare = 0;
};

// The commonest colour of the border ring (in coarse bins, counting each
// bin's neighbours so a colour on a bin edge is not split), and how far the
// border cells of that colour stray from it: textured paper strays further.
Background estimateBackground(const std::vector<Rgb>& cells, int width, int height) {
    std::vector<Rgb> ring;
    // The ring is a 150th of the shorter side thick, at least one cell: 4 cells on a 1000 x 700
    // map.
    const int band = std::max(1, std::min(width, height) / 150);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < band || y < band || x >= width - band || y >= height - band)
                ring.push_back(cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    constexpr int Bins = 16;
    // Sixteen levels per channel share a bin: values 0 to 15 fall in bin 0, and 240 to 255 in bin
    // 15.
    auto bin = [](int v) { return std::clamp(v * Bins / 256, 0, Bins - 1); };
    std::vector<int> counts(Bins * Bins * Bins, 0);
    for (const Rgb& c : ring) ++counts[static_cast<std::size_t>((bin(c.r) * Bins + bin(c.g)) * Bins + bin(c.b))];
    int best = 0;
    int bestCount = -1;
    // Each bin scores the ring cells in it and in its up to 26 neighbouring bins; the first bin
    // with the top score wins.
    for (int r = 0; r < Bins; ++r)
        for (int g = 0; g < Bins; ++g)
            for (int b = 0; b < Bins; ++b) {
                int n = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dg = -1; dg <= 1; ++dg)
                        for (int db = -1; db <= 1; ++db) {
                            const int rr = r + dr, gg = g + dg, bb = b + db;
                            if (rr < 0 || gg < 0 || bb < 0 || rr >= Bins || gg >= Bins || bb >= Bins) continue;
                            n += counts[static_cast<std::size_t>((rr * Bins + gg) * Bins + bb)];
                        }
                if (n > bestCount) {
                    bestCount = n;
                    best = (r * Bins + g) * Bins + b;
                }
            }
    // The middle of the chosen bin: channel bin 12 gives 12 * 16 + 8 = 200.
    const Rgb centre{(best / (Bins * Bins)) * 256 / Bins + 8, ((best / Bins) % Bins) * 256 / Bins + 8,
                     (best % Bins) * 256 / Bins + 8};
    std::vector<int> red, green, blue;
    for (const Rgb& c : ring)
        if (distance(c, centre) <= 256 / Bins * 3 / 2) {
            red.push_back(c.r);
            green.push_back(c.g);
            blue.push_back(c.b);
        }
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // Returned as is, with threshold 24, when no ring cell lies near the chosen middle.
    Background background{centre, 24};
    if (red.empty()) return background;
    background.colour = {median(red), median(green), median(blue)};
    std::vector<int> strays;
    for (const Rgb& c : ring)
        if (distance(c, centre) <= 256 / Bins * 3 / 2) strays.push_back(distance(c, background.colour));
    std::nth_element(strays.begin(), strays.begin() + static_cast<std::ptrdiff_t>(strays.size() * 9 / 10), strays.end());
    // Twice the 90th percentile of how far those cells stray from the median colour, plus 12, held
    // to 24..80: a percentile of 5 gives 22, raised to 24; one of 20 gives 52.
    background.threshold = std::clamp(strays[strays.size() * 9 / 10] * 2 + 12, 24, 80);
    // Gutters meeting the border are flat; a picture's shading is not.
    const int flat = std::max(12, background.threshold / 2);
    const auto near = std::count_if(ring.begin(), ring.end(),
                                    [&](const Rgb& c) { return distance(c, background.colour) <= flat; });
    // Counts all ring cells within flat of the background, not only those used for the medians.
    background.borderShare = double(near) / double(ring.size());
    return background;
}

// Marks every cell reachable from the border through background cells; the
// rest is occupied.
void fillEnclosed(InkMap& map, const std::vector<std::uint8_t>& ink) {
    const std::size_t w = static_cast<std::size_t>(map.width);
    // A cell is marked when pushed, so each is pushed at most once and the stack never holds more
    // entries than there are cells.
    std::vector<std::uint8_t> reached(ink.size(), 0);
    std::vector<std::size_t> stack;
    auto push = [&](std::size_t i) {
        if (ink[i] || reached[i]) return;
        reached[i] = 1;
        stack.push_back(i);
    };
    // Seeds every cell of the four border lines; push skips ink cells and cells already reached.
    for (int x = 0; x < map.width; ++x) {
        push(static_cast<std::size_t>(x));
        push(static_cast<std::size_t>(map.height - 1) * w + static_cast<std::size_t>(x));
    }
    for (int y = 0; y < map.height; ++y) {
        push(static_cast<std::size_t>(y) * w);
        push(static_cast<std::size_t>(y) * w + w - 1);
    }
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const std::size_t x = i % w;
        // Four neighbours; the x checks keep a step from wrapping onto the next or previous row.
        if (x > 0) push(i - 1);
        if (x + 1 < w) push(i + 1);
        if (i >= w) push(i - w);
        if (i + w < ink.size()) push(i + w);
    }
    map.occupied = {std::vector<std::uint8_t>(ink.size()), map.width, map.height};
    // Ink cells and background cells walled in by ink both become 1.
    for (std::size_t i = 0; i < ink.size(); ++i) map.occupied.cells[i] = reached[i] ? 0 : 1;
}

}  // namespace

InkMap buildInkMap(const QImage& page) {
    InkMap map;
    const int longest = std::max(page.width(), page.height());
    // The ceiling of longest / InkMapLongSide keeps the map's longer side at most that many cells:
    // a page 2480 pixels long gives scale 3 and 827 cells.
    map.scale = std::max(1, (longest + InkMapLongSide - 1) / InkMapLongSide);
    map.width = (page.width() + map.scale - 1) / map.scale;
    map.height = (page.height() + map.scale - 1) / map.scale;
    const std::vector<Rgb> cells = averageBlocks(page, map.scale, map.width, map.height);
    const Background background = estimateBackground(cells, map.width, map.height);
    const Rgb& bg = background.colour;
    // A frame line is far from the background whichever way the page goes.
    const int reach = std::max({bg.r, bg.g, bg.b, 255 - std::min({bg.r, bg.g, bg.b})});
    // Strong needs both twice the ink threshold and 60 % of reach: threshold 24 with reach 250
    // gives 150.
    const int strongAt = std::max(background.threshold * 2, reach * 6 / 10);
    std::vector<std::uint8_t> ink(cells.size());
    map.strong = {std::vector<std::uint8_t>(cells.size()), map.width, map.height};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int d = distance(cells[i], bg);
        ink[i] = d > background.threshold ? 1 : 0;
        map.strong.cells[i] = d >= strongAt ? 1 : 0;
    }
    fillEnclosed(map, ink);
    map.borderBackground = background.borderShare;
    return map;
}
