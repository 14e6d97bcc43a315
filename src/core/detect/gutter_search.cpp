/*
 * Finds a clear, nearly level band that crosses a convex piece of the cell grid. Each row's
 * crossing with the piece is computed once by rowSpan. For each trial slope, sampled cells are
 * binned into slanted lines in the reused Profile, and bestBand picks the widest clear run of
 * lines with content and edges on both sides. Over all slopes the widest band wins, a near tie
 * going to the emptier one, and its middle line is returned.
 */
#include "core/detect/gutter_search.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Slopes tried: fine steps for scans turned by a degree or so, coarser ones
// for slanted gutters.
constexpr std::array<double, 37> Slopes = {
    0,      0.0035, -0.0035, 0.007, -0.007, 0.0105, -0.0105, 0.014, -0.014, 0.0175, -0.0175, 0.021, -0.021,
    0.03,   -0.03,  0.045,   -0.045, 0.06,  -0.06,  0.08,    -0.08, 0.1,    -0.1,   0.125,   -0.125, 0.15,
    -0.15,  0.18,   -0.18,   0.21,   -0.21, 0.25,   -0.25,   0.3,   -0.3,   0.36,   -0.36};

// Balloons and captions may cover this share of a gutter.
constexpr double ClearShare = 0.25;
// A band's sides count as edges when a line next to them is this full.
constexpr double EdgeShare = 0.5;
// Samples along a line: enough to judge a share to about one per cent.
constexpr double SamplesPerLine = 120;

struct Span {
    int from = 0;
    int to = -1;
};

// Where the level line through cell centres of row y crosses the piece.
Span rowSpan(const ConvexPiece& piece, int y, int width) {
    const double v = y + 0.5;
    double low = 1e9;
    double high = -1e9;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = piece[i];
        const QPointF q = piece[(i + 1) % piece.size()];
        // Skips edges that lie wholly on one side of the row centre, and level edges, which would
        // divide by zero below.
        if ((p.y() - v) * (q.y() - v) > 0 || p.y() == q.y()) continue;
        const double x = p.x() + (q.x() - p.x()) * (v - p.y()) / (q.y() - p.y());
        low = std::min(low, x);
        high = std::max(high, x);
    }
    if (low > high) return {};
    // Keeps the cells whose centres x + 0.5 fall within [low, high], clamped to the grid: low 3.2
    // and high 7.4 give cells 3 to 6.
    return {std::max(0, static_cast<int>(std::ceil(low - 0.5))), std::min(width - 1, static_cast<int>(std::floor(high - 0.5)))};
}

struct Profile {
    std::vector<int> occupied;
    std::vector<int> count;
    double origin = 0;  // offset of index 0
};

struct Band {
    double width = 0;
    double share = 1;  // mean occupied share of its lines
    CutLine line;
};

std::optional<Band> bestBand(const Profile& profile, double slope, double centreX, int minSide) {
    const std::size_t n = profile.count.size();
    const int longest = *std::max_element(profile.count.begin(), profile.count.end());
    if (longest == 0) return {};
    std::vector<double> share(n, -1);  // -1: too short a line to judge
    // Only lines at least 60 % as long as the longest are judged, so the short corner lines a
    // slant clips from the piece do not pass for gutter; the rest keep -1.
    for (std::size_t k = 0; k < n; ++k)
        if (profile.count[k] * 10 >= longest * 6) share[k] = double(profile.occupied[k]) / profile.count[k];
    std::vector<long> before(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) before[k + 1] = before[k] + profile.occupied[k];
    const long total = before[n];
    auto content = [&](std::size_t k) { return share[k] > ClearShare; };
    std::size_t first = n;
    std::size_t last = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (content(k)) {
            first = std::min(first, k);
            last = k;
        }
    if (first >= last) return {};
    // True when one of the next four lines in direction step is at least half occupied; running
    // off the profile gives false.
    auto edgeNear = [&](std::size_t from, int step) {
        for (int i = 1; i <= 4; ++i) {
            const long k = long(from) + step * i;
            if (k < 0 || k >= long(n)) return false;
            if (share[std::size_t(k)] >= EdgeShare) return true;
        }
        return false;
    };
    std::optional<Band> best;
    const double cosine = 1 / std::sqrt(1 + slope * slope);
    for (std::size_t k = first + 1; k < last;) {
        if (content(k) || share[k] < 0) {
            ++k;
            continue;
        }
        const std::size_t start = k;
        double sum = 0;
        while (k < last && !content(k) && share[k] >= 0) sum += share[k++];
        const std::size_t end = k - 1;  // inclusive
        // The run must end at a content line, not at an unjudged one. It must keep minSide lines
        // and a fiftieth of all occupied cells on each side, and have an edge within four lines of
        // both sides.
        if (content(k) && content(start - 1) && start - first >= std::size_t(minSide) &&
            last - end >= std::size_t(minSide) && before[start] * 50 >= total && (total - before[end + 1]) * 50 >= total &&
            edgeNear(start, -1) && edgeNear(end, 1)) {
            // Lines are one cell apart vertically, so the width across the band is the count times
            // the cosine of the slope angle: ten lines at slope 0.1 give about 9.95.
            const double width = double(end - start + 1) * cosine;
            const double mean = sum / double(end - start + 1);
            // A band more than half a cell wider wins; within half a cell, the one with the lower
            // mean share wins.
            if (!best || width > best->width + 0.5 || (width > best->width - 0.5 && mean < best->share)) {
                const double middle = profile.origin + (double(start) + double(end)) / 2;
                // y = middle + slope * (x - centreX), with cell centres at +0.5
                const double norm = std::sqrt(1 + slope * slope);
                // Dividing by norm makes (a, b) unit length, and b > 0 puts points above the line,
                // at smaller y, where side() < 0.
                best = Band{width, mean, {-slope / norm, 1 / norm, (middle + 0.5 - slope * (centreX + 0.5)) / norm}};
            }
        }
    }
    return best;
}

}  // namespace

std::optional<CutLine> findLevelGutter(const CellGrid& occupied, const ConvexPiece& piece) {
    const QRectF bounds = pieceBounds(piece);
    const double left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(occupied.height - 1, static_cast<int>(std::ceil(bottom)));
    if (y1 - y0 < 8 || right - left < 8) return {};
    std::vector<Span> spans;
    for (int y = y0; y <= y1; ++y) spans.push_back(rowSpan(piece, y, occupied.width));
    const double centreX = (left + right) / 2;
    const double halfWidth = (right - left) / 2 + 1;
    const int minSide = std::max(3, std::max(occupied.width, occupied.height) / 60);
    // About SamplesPerLine cells per line: a piece 600 cells wide samples every fifth column, and
    // the step stays within 1 to 8.
    const int stride = std::clamp(static_cast<int>((right - left) / SamplesPerLine), 1, 8);
    std::optional<Band> best;
    Profile profile;
    for (const double slope : Slopes) {
        const double reach = std::abs(slope) * halfWidth;
        // Over the half width a slanted line shifts by at most reach rows, so origin and n leave
        // room for every index computed below, with a spare line at each end.
        profile.origin = std::floor(y0 - reach) - 1;
        const auto n = static_cast<std::size_t>(std::ceil(y1 + reach) - profile.origin + 2);
        profile.occupied.assign(n, 0);
        profile.count.assign(n, 0);
        for (int y = y0; y <= y1; ++y) {
            const Span& span = spans[static_cast<std::size_t>(y - y0)];
            const std::uint8_t* row = occupied.cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(occupied.width);
            const double base = y - profile.origin + 0.5 + slope * centreX;
            for (int x = span.from; x <= span.to; x += stride) {
                // base - slope * x stays positive here, so the cast rounds down, putting each cell
                // on the slanted line through it.
                const auto k = static_cast<std::size_t>(base - slope * x);
                profile.occupied[k] += row[x];
                ++profile.count[k];
            }
        }
        const auto band = bestBand(profile, slope, centreX, minSide);
        // Same rule as in bestBand; Slopes starts at 0, so an exact tie keeps the flatter slope
        // found first.
        if (band && (!best || band->width > best->width + 0.5 || (band->width > best->width - 0.5 && band->share < best->share)))
            best = band;
    }
    if (!best) return {};
    return best->line;
}
