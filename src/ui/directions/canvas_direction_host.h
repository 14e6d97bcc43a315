/*
 * Adapts the direction list's host interface to a work canvas and the working page, both held by
 * reference, so both must outlive the host. The page miniature and the hover flag are its own
 * state.
 */
#pragma once

#include "core/directions/direction_list_host.h"
#include "core/directions/page_miniature.h"
#include "core/model/page.h"

class WorkCanvas;

// The direction list's link to the work canvas and its region editor.
class CanvasDirectionHost : public DirectionListHost {
public:
    // Only references are stored, so a hover draws the page as it stands at that moment.
    CanvasDirectionHost(WorkCanvas& canvas, const WorkingPage& page) : canvas_(canvas), page_(page) {}

    [[nodiscard]] QSize pageImageSize() const override;
    void redrawWorkCanvas() override;
    void resetEditRegion() override;
    void showHoverOverlay(int index) override;
    void hideHoverOverlay() override;
    [[nodiscard]] QImage pagePreview(int side) override;

private:
    WorkCanvas& canvas_;
    const WorkingPage& page_;
    PageMiniature miniature_;
    // Set by showHoverOverlay, cleared by hideHoverOverlay.
    bool hoverShown_ = false;
};
