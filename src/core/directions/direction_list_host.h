#pragma once

#include <QImage>
#include <QSize>

// What the direction list needs from the work canvas and the region editor.
// The canvas implements it; tests record the calls.
class DirectionListHost {
public:
    virtual ~DirectionListHost() = default;
    // The size of the page picture loaded on the canvas; empty when none is.
    [[nodiscard]] virtual QSize pageImageSize() const = 0;
    // Redraws the canvas with every region of the working page.
    virtual void redrawWorkCanvas() = 0;
    // Empties the region being edited, so no edit refers to a removed entry.
    virtual void resetEditRegion() = 0;
    // Erases the canvas's transient drawing and outlines the working page's
    // entry `index` on it as a temporary overlay (red, hatched). Entries
    // without points draw nothing.
    virtual void showHoverOverlay(int index) = 0;
    // Takes that outline away again, when one is shown; other transient
    // drawing stays.
    virtual void hideHoverOverlay() = 0;
    // The page picture scaled into a square of `side` pixels, aspect kept,
    // for the thumbnails; made once per picture and size. Null when no
    // picture is loaded.
    [[nodiscard]] virtual QImage pagePreview(int side) = 0;
};
