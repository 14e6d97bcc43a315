#pragma once

#include <QColor>

// The canvas colours a preview sets to black and restores: the picture's
// pen and fill (a phase's mask is drawn in them) and the work area's
// background around the picture.
struct CanvasColours {
    QColor pen = Qt::black;
    QColor fill = Qt::black;
    QColor background = Qt::black;

    friend bool operator==(const CanvasColours&, const CanvasColours&) = default;
};
