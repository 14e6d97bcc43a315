#pragma once

#include <QString>

#include "core/detect/panel_detector.h"
#include "core/detect/panel_regions.h"

// The panels of the picture in a file, or why the file could not be read.
struct PicturePanels {
    PanelOutlines outlines;
    QString error;  // empty when the picture was read
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Reads the page picture at `path` (with the page pictures' pixel budget)
// and detects its panels in `order`. Safe to run off the UI thread.
[[nodiscard]] PicturePanels detectPanelsIn(const QString& path, ReadingOrder order);
