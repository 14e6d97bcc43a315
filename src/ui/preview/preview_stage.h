#pragma once

#include "core/preview/phase_frame.h"

#include <QWidget>

// The surface a preview plays on: laid over the canvas's work area and as
// large as it, it shows the page picture at its camera offset with the mask.
class PreviewStage : public QWidget, public PhaseDrawingTarget {
    Q_OBJECT
public:
    PreviewStage(QWidget* workArea, QImage page, CanvasColours colours);

    void setPictureVisible(bool visible) override;
    void movePicture(QPoint topLeft) override;
    void clearPicture() override;
    void fillMask(const std::vector<Point>& mask) override;

    [[nodiscard]] const PhaseFrame& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Follows the work area's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PhaseFrame frame_;
};
