/*
 * Drives a WorkCanvas as a user would: events are built here and delivered at once with sendEvent,
 * and settle runs what the canvas queued, such as the pop-up menu's answer.
 */
#include "canvas_fixture.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "core/geometry/outline.h"

CanvasTest::CanvasTest() {
    canvas.resize(512, 412);
    canvas.show();
}

void CanvasTest::mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                       Qt::KeyboardModifiers modifiers) {
    CanvasSurface& surface = canvas.surface();
    // Positions are surface coordinates; the global point is mapped from them so both agree.
    QMouseEvent event(type, QPointF(at), QPointF(surface.mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(&surface, &event);
}

void CanvasTest::drop(QWidget& target, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    // As in a real drag, the drop follows an accepted enter.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &event);
}

void CanvasTest::settle() {
    // sendPostedEvents delivers the queued calls; processEvents then handles what they caused.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void CanvasTest::pageWithRegion(const QString& image) {
    canvas.SetPicLoad(image, 0);
    work.workingPage.directions.push_back(Direction::region(RectToPolygon({10, 10}, {50, 40})));
    work.workingPage.directionCount = 3;
    canvas.RedrawWorkCanvas();
}

QRgb CanvasTest::surfacePixel(QPoint at) {
    // grab paints the widget into a pixmap, so this reads what was drawn on screen.
    return canvas.surface().grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0);
}
