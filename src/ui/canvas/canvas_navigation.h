#pragma once

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;
class QWidget;
class WorkCanvas;

// How the author moves around the page, as in current image editors: the
// wheel scrolls (with Shift sideways), Ctrl+wheel and a touchpad pinch zoom
// about the pointer, and the left button pans while Space is held. It
// watches the canvas's viewport and surface; while Space is held the mouse
// never reaches the region tools.
class CanvasNavigation : public QObject {
    Q_OBJECT
public:
    // Ctrl+wheel: the zoom factor of one wheel notch.
    static constexpr double ZoomPerNotch = 1.25;
    // Wheel: the pixels one notch scrolls.
    static constexpr double ScrollPerNotch = 60;

    explicit CanvasNavigation(WorkCanvas& canvas);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wheel(QWidget& watched, const QWheelEvent& event);
    bool pinch(QWidget& watched, const QNativeGestureEvent& event);
    bool key(const QKeyEvent& event);
    bool spaceMouse(QWidget& watched, const QMouseEvent& event);
    void setSpaceHeld(bool held);
    // The open hand while Space is held, the closed one while it pans, and
    // the surface's own pointer back afterwards.
    void showHand();
    [[nodiscard]] QPointF inViewport(QWidget& watched, QPointF point) const;

    WorkCanvas& canvas_;
    bool spaceHeld_ = false;
    bool panning_ = false;
    bool toolDrag_ = false;  // a button went down for the tools and is not yet up
    bool handShown_ = false;
    std::optional<QCursor> surfaceCursor_;  // the surface's pointer before the hand
};
