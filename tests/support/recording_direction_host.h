#pragma once

#include <vector>

#include "core/directions/direction_list_host.h"
#include "core/directions/page_miniature.h"

// A DirectionListHost for tests: a page picture of a chosen size (and the
// picture itself, when a test gives one), and a record of what the list
// asked the canvas to do.
class RecordingDirectionHost : public DirectionListHost {
public:
    QSize pageSize{1000, 500};
    int redraws = 0;
    int editRegionResets = 0;
    std::vector<int> overlays;
    int overlayHides = 0;
    QImage picture;  // the page picture the thumbnails show; none when null
    PageMiniature miniature;

    QSize pageImageSize() const override { return pageSize; }
    void redrawWorkCanvas() override { ++redraws; }
    void resetEditRegion() override { ++editRegionResets; }
    void showHoverOverlay(int index) override { overlays.push_back(index); }
    void hideHoverOverlay() override { ++overlayHides; }
    QImage pagePreview(int side) override { return miniature.of(picture, side); }
};
