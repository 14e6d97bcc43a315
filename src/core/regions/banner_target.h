#pragma once

#include <QImage>

// Receives the banner picture made by a banner capture: 80 × 60 pixels copied
// from the work canvas. The posting settings dialog attaches one.
class BannerTarget {
public:
    virtual ~BannerTarget() = default;
    virtual void setBannerPicture(const QImage& picture) = 0;
};
