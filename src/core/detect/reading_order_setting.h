#pragma once

#include "core/detect/panel_detector.h"

struct ProgramFolder;

// The reading order the author last chose for panel proposals, kept in the
// per-user settings file beside the view settings; right to left until the
// author chooses otherwise.
[[nodiscard]] ReadingOrder readingOrderSetting(const ProgramFolder& program);
void keepReadingOrder(const ProgramFolder& program, ReadingOrder order);
