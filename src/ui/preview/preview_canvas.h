#pragma once

#include "core/preview/canvas_colours.h"

#include <QImage>

class QWidget;

// What a preview needs from the work canvas window.
class PreviewCanvas {
public:
    virtual ~PreviewCanvas() = default;

    // Zoom 1, the picture at (0, 0), page image and regions redrawn, scroll
    // ranges recomputed.
    virtual void showAtNaturalSize() = 0;
    [[nodiscard]] virtual CanvasColours colours() const = 0;
    virtual void setColours(const CanvasColours& colours) = 0;
    // Empties the picture's drawing; the page image stays.
    virtual void clearPicture() = 0;
    // The work area and both scroll bars.
    virtual void setWorkAreaEnabled(bool enabled) = 0;
    // The viewport the picture moves in; the preview plays over its inside.
    [[nodiscard]] virtual QWidget* workArea() = 0;
    // The page image as the canvas shows it at zoom 1; null when it shows none.
    [[nodiscard]] virtual QImage pageImage() const = 0;
    // The picture visible again at (0, 0), then the window's own layout.
    virtual void restorePicture() = 0;
};
