// RedrawWorkCanvas of an unchanged 20-megapixel page at an unchanged zoom,
// with ten regions, followed by the render of the viewport it causes. The
// first redraw after a change of zoom is shown for comparison.
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/geometry/outline.h"
#include "ui/canvas/work_canvas.h"

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = bench::writePhotoJpeg(dir.filePath("page20.jpg"), 5472, 3648);

    bench::SilentPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    Work& work = session.workInPlace();
    WorkCanvas canvas(session, prompter);
    canvas.resize(1292, 812);
    canvas.show();
    canvas.SetPicLoad(path, 0);
    for (int i = 0; i < 10; ++i)
        work.workingPage.directions.push_back(
            Direction::region(RectToPolygon({100 + 400 * i, 100 + 200 * i}, {500 + 400 * i, 900 + 200 * i})));
    work.workingPage.directionCount = static_cast<int>(work.workingPage.directions.size());
    QImage screen(canvas.viewport().size(), QImage::Format_ARGB32_Premultiplied);

    for (float zoom : {1.0f, 1.5f, 0.5f}) {
        canvas.setZoom(zoom);
        const auto redraw = [&](int) {
            canvas.RedrawWorkCanvas();
            canvas.viewport().render(&screen);
        };
        char label[96];
        std::snprintf(label, sizeof label, "redraw of the unchanged page at zoom %.1f", zoom);
        bench::report(label, bench::measure(30, redraw), 30);
    }
    const bench::Timing change = bench::measure(3, [&](int i) { canvas.setZoom(i % 2 ? 1.5f : 1.2f); });
    bench::report("zoom change (new scaled copy, no decoding)", change, 1000);
    return 0;
}
