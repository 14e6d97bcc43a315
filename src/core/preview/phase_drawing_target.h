#pragma once

#include "core/model/point.h"

#include <QPoint>

#include <vector>

// Where the player shows phases: the page picture, moved inside the work
// area, with a mask drawn over it.
class PhaseDrawingTarget {
public:
    virtual ~PhaseDrawingTarget() = default;

    virtual void setPictureVisible(bool visible) = 0;
    // Puts the picture's top-left corner at `topLeft` of the work area.
    virtual void movePicture(QPoint topLeft) = 0;
    // Removes what was drawn on the picture; the page image stays.
    virtual void clearPicture() = 0;
    // Fills `mask` (picture pixels) with the even-odd rule, outlined in the
    // pen colour and filled in the fill colour.
    virtual void fillMask(const std::vector<Point>& mask) = 0;
};
