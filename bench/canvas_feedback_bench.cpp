// Tool feedback per mouse move on a 20-megapixel page at zoom 1.5: each step
// sends one mouse move to the canvas surface and renders the viewport, as the
// screen update after the move would. The same on a 2-megapixel page shows
// that the cost does not grow with the image.
#include <QMouseEvent>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/geometry/outline.h"
#include "ui/canvas/work_canvas.h"

namespace {

constexpr int Moves = 400;

void send(QWidget& surface, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(surface.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&surface, &event);
}

void run(const QString& path, const char* label) {
    bench::SilentPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    Work& work = session.workInPlace();
    WorkCanvas canvas(session, prompter);
    canvas.resize(1280 + WorkCanvas::ScrollBarThickness, 800 + WorkCanvas::ScrollBarThickness);
    canvas.show();
    canvas.ZHi = 1.5f;
    canvas.SetPicLoad(path, 0);
    canvas.Form_Resize();
    for (int i = 0; i < 8; ++i)
        work.workingPage.directions.push_back(
            Direction::region(RectToPolygon({100 + 150 * i, 100}, {200 + 150 * i, 600})));
    work.workingPage.directionCount = static_cast<int>(work.workingPage.directions.size());
    canvas.RedrawWorkCanvas();

    CanvasSurface& surface = canvas.surface();
    QImage screen(canvas.viewport().size(), QImage::Format_ARGB32_Premultiplied);
    const auto moveAndPaint = [&](QPoint at, Qt::MouseButtons held) {
        send(surface, QEvent::MouseMove, at, Qt::NoButton, held);
        canvas.viewport().render(&screen);
    };
    const auto pointer = [](int i) { return QPoint(300 + (i * 7) % 600, 300 + (i * 3) % 400); };
    std::printf("%s page, surface %d x %d\n", label, surface.width(), surface.height());

    session.setTool(8);
    bench::report("  fixed rectangle following the pointer",
                  bench::measure(Moves, [&](int i) { moveAndPaint(pointer(i), Qt::NoButton); }), 2);

    session.setTool(2);
    send(surface, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    bench::report("  rectangle drag",
                  bench::measure(Moves, [&](int i) { moveAndPaint(pointer(i), Qt::LeftButton); }), 2);
    send(surface, QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton);

    session.setTool(20);
    bench::report("  move tool hovering over the committed rectangle",
                  bench::measure(Moves, [&](int i) { moveAndPaint(pointer(i), Qt::NoButton); }), 2);

    session.setTool(0);
    send(surface, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    bench::report("  freehand polygon, one vertex per move",
                  bench::measure(Moves, [&](int i) { moveAndPaint(pointer(i), Qt::LeftButton); }), 2);
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    run(bench::writePhotoJpeg(dir.filePath("page20.jpg"), 5472, 3648), "20-megapixel");
    run(bench::writePhotoJpeg(dir.filePath("page2.jpg"), 1728, 1152), "2-megapixel");
    return 0;
}
