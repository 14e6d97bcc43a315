#include "ui/canvas/canvas_navigation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "core/regions/tool_event.h"
#include "ui/canvas/work_canvas.h"

namespace {

// One wheel notch, in the units of QWheelEvent::angleDelta.
constexpr double Notch = 120;

// Scrolls by moving the bar, so the bar's range is the clamp and the surface follows it.
void scrollBy(QScrollBar& bar, double pixels) {
    if (bar.isEnabled()) bar.setValue(bar.value() - qRound(pixels));
}

}  // namespace

CanvasNavigation::CanvasNavigation(WorkCanvas& canvas) : QObject(&canvas), canvas_(canvas) {
    canvas_.viewport().installEventFilter(this);
    canvas_.surface().installEventFilter(this);
}

bool CanvasNavigation::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport and the surface are watched.
    QWidget& widget = *static_cast<QWidget*>(watched);
    switch (event->type()) {
        // Accepted, or the parent gets them again.
        case QEvent::Wheel:
            event->accept();
            return wheel(widget, static_cast<const QWheelEvent&>(*event));
        case QEvent::NativeGesture:
            event->setAccepted(pinch(widget, static_cast<const QNativeGestureEvent&>(*event)));
            return event->isAccepted();
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return key(static_cast<const QKeyEvent&>(*event));
        case QEvent::FocusOut:
            // The release of a Space held while the focus left never comes.
            setSpaceHeld(false);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return spaceMouse(widget, static_cast<const QMouseEvent&>(*event));
        default:
            return false;
    }
}

bool CanvasNavigation::wheel(QWidget& watched, const QWheelEvent& event) {
    if (event.modifiers() & Qt::ControlModifier) {
        const double notches = event.angleDelta().y() / Notch;
        if (notches != 0)
            canvas_.zoomAbout(static_cast<float>(canvas_.ZHi * std::pow(ZoomPerNotch, notches)),
                              inViewport(watched, event.position()));
        return true;
    }
    // Touchpads report pixels; wheels report notches.
    QPointF delta = event.pixelDelta().isNull() ? QPointF(event.angleDelta()) * (ScrollPerNotch / Notch)
                                                : QPointF(event.pixelDelta());
    // Some systems turn a Shift+wheel sideways themselves, others leave it to us.
    if (event.modifiers() & Qt::ShiftModifier) delta = QPointF(delta.x() != 0 ? delta.x() : delta.y(), 0);
    scrollBy(canvas_.horizontalBar(), delta.x());
    scrollBy(canvas_.verticalBar(), delta.y());
    return true;
}

bool CanvasNavigation::pinch(QWidget& watched, const QNativeGestureEvent& event) {
    if (event.gestureType() != Qt::ZoomNativeGesture) return false;
    canvas_.zoomAbout(static_cast<float>(canvas_.ZHi * (1.0 + event.value())),
                      inViewport(watched, event.position()));
    return true;
}

bool CanvasNavigation::key(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Space) return false;
    // A held key repeats; only its first press and last release count.
    if (!event.isAutoRepeat()) setSpaceHeld(event.type() == QEvent::KeyPress);
    return true;
}

bool CanvasNavigation::spaceMouse(QWidget& watched, const QMouseEvent& event) {
    if (!panning_ && (!spaceHeld_ || toolDrag_)) {
        // A drag the tools began before Space was pressed stays theirs to the release.
        if (event.type() == QEvent::MouseButtonPress) toolDrag_ = true;
        if (event.type() == QEvent::MouseButtonRelease && event.buttons() == Qt::NoButton) toolDrag_ = false;
        return false;
    }
    CanvasSurface& surface = canvas_.surface();
    const QPointF at = surface.mapFrom(&canvas_.viewport(), inViewport(watched, event.position()));
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton && !panning_) {
        panning_ = true;
        canvas_.PanWorkCanvas(MouseAction::Down, ButtonLeft, 0, at.x(), at.y());
        showHand();
    } else if (event.type() == QEvent::MouseMove && panning_) {
        canvas_.PanWorkCanvas(MouseAction::Move, ButtonLeft, 0, at.x(), at.y());
        canvas_.SclResize();
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton && panning_) {
        panning_ = false;
        showHand();
    }
    // Everything else while Space is held is the hand's too: hovering and
    // other buttons would otherwise start or change a region.
    return true;
}

void CanvasNavigation::setSpaceHeld(bool held) {
    spaceHeld_ = held;
    showHand();
}

void CanvasNavigation::showHand() {
    CanvasSurface& surface = canvas_.surface();
    if (spaceHeld_ || panning_) {
        if (!handShown_)
            surfaceCursor_ =
                surface.testAttribute(Qt::WA_SetCursor) ? std::optional(surface.cursor()) : std::nullopt;
        handShown_ = true;
        const QCursor hand(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        surface.setCursor(hand);
        canvas_.viewport().setCursor(hand);
        return;
    }
    if (!handShown_) return;
    handShown_ = false;
    if (surfaceCursor_)
        surface.setCursor(*surfaceCursor_);
    else
        surface.unsetCursor();
    canvas_.viewport().unsetCursor();
}

QPointF CanvasNavigation::inViewport(QWidget& watched, QPointF point) const {
    return watched.mapTo(&canvas_.viewport(), point);
}
