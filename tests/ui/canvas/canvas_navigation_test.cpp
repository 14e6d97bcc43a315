/*
 * Drives the work canvas's navigation through events sent to its surface: wheel notches and
 * touchpad pixels scroll, Shift turns a scroll sideways, Ctrl+wheel and a pinch zoom about the
 * pointer, fitting shows the whole page, and holding Space turns a left drag into a pan. The
 * fixture's helpers take viewport points and map them into the surface, because the events go to
 * the widget under the pointer. The scroll and zoom cases compare the surface's position with the
 * scroll bars, whose values are the surface offset negated, so a change that moves one without the
 * other fails here.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "canvas_fixture.h"
#include "core/geometry/outline.h"

namespace {

// Adds event helpers to the canvas fixture; the helpers that send events address the surface
// widget rather than the viewport, so the surface's own handling is what runs.
class CanvasNavigationTest : public CanvasTest {
protected:
    // A wheel event at a viewport point, sent where the pointer is: the surface.
    void wheel(QPoint viewportPoint, QPoint angle, Qt::KeyboardModifiers modifiers = {}, QPoint pixels = {}) {
        CanvasSurface& surface = canvas.surface();
        // The surface sits in the viewport at an offset that can be negative, so the viewport
        // point is translated first: with the surface at (0,-97), viewport (250,200) becomes
        // surface (250,297).
        const QPointF at = surface.mapFrom(&canvas.viewport(), QPointF(viewportPoint));
        // Carries both deltas so a case can model a mouse notch (pixels empty) or a touchpad
        // (pixels set), with no scroll phase and no inverted direction.
        QWheelEvent event(at, surface.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&surface, &event);
    }
    // A touchpad pinch step: `value` is the change of scale.
    void pinch(QPoint viewportPoint, double value) {
        CanvasSurface& surface = canvas.surface();
        const QPointF at = surface.mapFrom(&canvas.viewport(), QPointF(viewportPoint));
        // A two-finger zoom gesture whose value is the relative change of scale; local, scene and
        // global positions all name the same spot.
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  surface.mapToGlobal(at), value, {});
        QApplication::sendEvent(&surface, &event);
    }
    void space(QEvent::Type type) {
        // Serves both press and release; the key carries the text " " as a typed Space would.
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&canvas.surface(), &event);
    }
    // The surface point that shows a viewport point.
    QPoint onSurface(QPoint viewportPoint) { return viewportPoint - canvas.surface().pos(); }
    // A bar's value is the surface offset negated, so the surface at y -500 goes with a vertical
    // value of 500.
    void expectBarsFollowTheSurface() {
        EXPECT_EQ(canvas.horizontalBar().value(), -canvas.surface().x());
        EXPECT_EQ(canvas.verticalBar().value(), -canvas.surface().y());
    }
};

// A 1000×900 picture in the 500×400 viewport gives both bars the range 0..500. The steps run in
// order, each starting where the last stopped: a 120 notch moves 60 pixels, a pixel delta is used
// in place of the angle (-60-37 = -97), and Shift sends a vertical turn sideways whether or not
// the system already swapped the axes.
TEST_F(CanvasNavigationTest, WheelScrollsShiftWheelScrollsSidewaysWithinTheBarsRange) {
    canvas.SetPicLoad(jpeg("page.jpg", 1000, 900), 0);
    canvas.Form_Resize();
    ASSERT_EQ(canvas.surface().pos(), QPoint(0, 0));
    const struct {
        const char* what;
        QPoint angle;
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    } steps[] = {
        {"a notch down", {0, -120}, {}, {}, {0, -60}},
        {"touchpad pixels down", {0, -30}, {0, -37}, {}, {0, -97}},
        {"Shift and a notch", {0, -120}, {}, Qt::ShiftModifier, {-60, -97}},
        {"Shift turned sideways by the system", {-120, 0}, {}, Qt::ShiftModifier, {-120, -97}},
        {"touchpad pixels sideways", {-20, 0}, {-25, 0}, {}, {-145, -97}},
        {"far up stops at the top", {0, 120 * 10}, {}, {}, {-145, 0}},
        {"far sideways stops at the right edge", {0, -120 * 20}, {}, Qt::ShiftModifier, {-500, 0}},
        {"far down stops at the bottom", {0, -120 * 20}, {}, {}, {-500, -500}},
    };
    for (const auto& step : steps) {
        wheel({250, 200}, step.angle, step.modifiers, step.pixels);
        EXPECT_EQ(canvas.surface().pos(), step.expected) << step.what;
        expectBarsFollowTheSurface();
        // No step, Shift included, may change the zoom.
        EXPECT_EQ(canvas.ZHi, 1.0f) << step.what;
    }
}

// Each case resets to 100% with the surface at (-600,-500), takes the page point under the
// pointer, (830,670), and checks that after one step it is shown within a pixel of the pointer.
// The expected zooms follow 1.25 raised to angle/120: 1.25, 1.25^-2 = 0.64 and 1.25^0.1; a pinch
// of 0.5 gives 1.5.
TEST_F(CanvasNavigationTest, CtrlWheelAndPinchZoomAboutThePointer) {
    canvas.SetPicLoad(jpeg("page.jpg", 2000, 1600), 0);
    QSignalSpy zooms(&canvas, &WorkCanvas::zoomChanged);
    const struct {
        const char* what;
        std::function<void(QPoint)> step;
        float zoom;
    } cases[] = {
        {"Ctrl+wheel in",
         [this](QPoint at) {
             wheel(at, {0, 120}, Qt::ControlModifier);
         },
         1.25f},
        {"Ctrl+wheel out two notches",
         [this](QPoint at) {
             wheel(at, {0, -240}, Qt::ControlModifier);
         },
         0.64f},
        {"a fine Ctrl+wheel step",
         [this](QPoint at) {
             wheel(at, {0, 12}, Qt::ControlModifier);
         },
         float(std::pow(1.25, 0.1))},
        {"pinch open", [this](QPoint at) { pinch(at, 0.5); }, 1.5f},
    };
    const QPoint pointer(230, 170);
    for (const auto& c : cases) {
        canvas.setZoom(1.0f);
        canvas.horizontalBar().setValue(600);
        canvas.verticalBar().setValue(500);
        const QPointF pagePoint = QPointF(pointer - canvas.surface().pos()) / canvas.ZHi;
        zooms.clear();
        c.step(pointer);
        EXPECT_FLOAT_EQ(canvas.ZHi, c.zoom) << c.what;
        // Exactly one zoomChanged per step, carrying the new zoom; the clear above keeps out
        // earlier emissions, including any from setZoom(1.0f).
        ASSERT_EQ(zooms.count(), 1) << c.what;
        EXPECT_FLOAT_EQ(zooms.front().front().toFloat(), canvas.ZHi) << c.what;
        // The surface is sized with ZtoP's rounding, so at 1.25 the page is 2500×2000.
        EXPECT_EQ(canvas.surface().size(), QSize(canvas.ZtoP(2000), canvas.ZtoP(1600))) << c.what;
        const QPointF shown = QPointF(canvas.surface().pos()) + pagePoint * canvas.ZHi;
        EXPECT_LE(std::abs(shown.x() - pointer.x()), 1.0) << c.what;
        EXPECT_LE(std::abs(shown.y() - pointer.y()), 1.0) << c.what;
        expectBarsFollowTheSurface();
    }
}

// The 200×100 picture at the limit makes a 1600×800 surface, a maximum of 8, so the pixel of page
// point p is sampled at p*8; at the minimum the surface is 20×10, a zoom of 0.1.
TEST_F(CanvasNavigationTest, ZoomStopsAt10And800PercentAndTheQuickViewShowsTheRightPixels) {
    // Red on the left half, green on the right, and a region around the page's middle.
    QImage halves(200, 100, QImage::Format_RGB32);
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(100, 0, 100, 100, Qt::green);
    const QString path = dir.file("halves.jpg");
    // Saved as JPEG, so every colour below is checked against a threshold rather than an exact
    // value.
    ASSERT_TRUE(halves.save(path, "JPG", 95));
    canvas.SetPicLoad(path, 0);
    work.workingPage.directions.push_back(Direction::region(RectToPolygon({60, 20}, {140, 80})));
    // The region is the third entry, so the count is raised to 3 for it to be drawn.
    work.workingPage.directionCount = 3;
    canvas.RedrawWorkCanvas();
    canvas.Form_Resize();
    QSignalSpy zooms(&canvas, &WorkCanvas::zoomChanged);

    // The surface offset plus (100,50) is the viewport point over the page's middle; 30 notches
    // ask for 1.25^30, far past the limit.
    wheel(canvas.surface().pos() + QPoint(100, 50), {0, 120 * 30}, Qt::ControlModifier);
    EXPECT_EQ(canvas.ZHi, WorkCanvas::MaximumZoom);
    EXPECT_EQ(canvas.surface().size(), QSize(1600, 800));
    // A pinch at the limit must neither change ZHi nor emit again, which the single recorded
    // zoomChanged shows.
    pinch({250, 200}, 0.5);
    EXPECT_EQ(canvas.ZHi, WorkCanvas::MaximumZoom);
    EXPECT_EQ(zooms.count(), 1) << "a step beyond the limit changes nothing";

    // Before the zoom settles the page is scaled from the 1:1 picture.
    ASSERT_TRUE(canvas.surface().showsQuickView());
    const auto pixelAtPage = [&](QPoint page) {
        return canvas.surface().persistentArea(QRect(page * 8, QSize(1, 1))).pixel(0, 0);
    };
    const auto check = [&](const char* when) {
        EXPECT_GT(qRed(pixelAtPage({90, 50})), 200) << when;
        EXPECT_LT(qGreen(pixelAtPage({90, 50})), 60) << when;
        EXPECT_GT(qGreen(pixelAtPage({110, 50})), 200) << when;
        EXPECT_LT(qRed(pixelAtPage({110, 50})), 60) << when;
        // Page point (60,50) lies on the region's left edge, x 60, so it must be blue in both
        // views.
        EXPECT_GT(qBlue(canvas.surface().persistentArea({QPoint(60, 50) * 8, QSize(1, 1)}).pixel(0, 0)), 200)
            << when;
    };
    check("quick view");
    // The settled view replaces the quick one within two seconds, and the same pixels must hold
    // afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !canvas.surface().showsQuickView(); }, 2000));
    check("settled view");

    wheel({250, 200}, {0, -120 * 40}, Qt::ControlModifier);
    EXPECT_EQ(canvas.ZHi, WorkCanvas::MinimumZoom);
    EXPECT_EQ(canvas.surface().size(), QSize(20, 10));
    // setZoom clamps as well: 20 is kept as the maximum.
    canvas.setZoom(20.0f);
    EXPECT_EQ(canvas.ZHi, WorkCanvas::MaximumZoom);
}

// Each page is loaded after a 300% zoom and then fitted; the surface must lie inside the viewport
// and reach its width 500 or its height 400, whether the page is wide, tall or smaller than the
// viewport.
TEST_F(CanvasNavigationTest, FitShowsTheWholePageInTheViewport) {
    const QSize pages[] = {{2000, 1000}, {300, 1600}, {100, 80}};
    for (const QSize& page : pages) {
        canvas.SetPicLoad(jpeg(QStringLiteral("page%1.jpg").arg(page.width()), page.width(), page.height()),
                          1);
        canvas.setZoom(3.0f);
        canvas.fitToWindow();
        const QRect shown = canvas.surface().geometry();
        EXPECT_TRUE(canvas.viewport().rect().contains(shown))
            << page.width() << " " << shown.x() << "," << shown.y();
        EXPECT_TRUE(shown.width() == 500 || shown.height() == 400) << page.width();
    }
}

// Tool 2 draws a region on a left drag; with Space held the same drag pans, moving the surface
// from y 0 to -500 for a drag from 1000 to 500 and stopping at -(2000-400) = -1600. The tool sees
// nothing: the entry count stays at 2 and no undo step is pushed.
TEST_F(CanvasNavigationTest, SpaceDragPansWithoutReachingTheRegionTools) {
    canvas.SetPicLoad(jpeg("tall.jpg", 300, 2000), 0);
    canvas.Form_Resize();
    session.setTool(2);
    // The cross is set here so the test can see that releasing Space restores the cursor it found.
    canvas.surface().setCursor(Qt::CrossCursor);
    const int steps = session.undoStack().count();

    space(QEvent::KeyPress);
    EXPECT_EQ(canvas.surface().cursor().shape(), Qt::OpenHandCursor);
    press({100, 1000});
    EXPECT_EQ(canvas.surface().cursor().shape(), Qt::ClosedHandCursor);
    moveHeld({100, 500}, Qt::LeftButton);
    EXPECT_EQ(canvas.surface().pos(), QPoint(100, -500));
    EXPECT_EQ(canvas.verticalBar().value(), 500);
    moveHeld({100, -3000}, Qt::LeftButton);
    EXPECT_EQ(canvas.surface().y(), -1600) << "the pan's clamps hold";
    release({100, -3000});
    space(QEvent::KeyRelease);
    EXPECT_EQ(canvas.surface().cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(work.workingPage.directionCount, 2);
    EXPECT_EQ(session.undoStack().count(), steps);

    // A drag begun before Space stays the tool's and draws its region.
    press({100, 1700});
    space(QEvent::KeyPress);
    moveHeld({200, 1800}, Qt::LeftButton);
    release({200, 1800});
    space(QEvent::KeyRelease);
    EXPECT_EQ(work.workingPage.directionCount, 3);
    // The region drag did not pan, so the surface stays where the first pan left it.
    EXPECT_EQ(canvas.surface().y(), -1600);
}

}  // namespace
