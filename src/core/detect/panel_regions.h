#pragma once

#include <cstdint>
#include <vector>

#include "core/model/direction.h"

// Panel outlines as the detector gives them and regions keep them: closed,
// in page pixels, in reading order.
using PanelOutlines = std::vector<std::vector<Point>>;

// Whether the first `count` entries (bounded by the array) hold a region.
[[nodiscard]] bool holdsRegions(const std::vector<Direction>& entries, std::int32_t count);

// Appends one region per outline after the first `count` entries, as a drawn
// region is appended. A page that sets no stop or move time of its own first
// gets the one every new page starts with, so that playback rests on each
// panel and moves between them as on a fresh page; times the page already
// sets go on applying to the new regions.
void appendPanelRegions(std::vector<Direction>& entries, std::int32_t& count, const PanelOutlines& outlines);
