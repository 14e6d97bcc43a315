// RedrawWorkCanvas of an unchanged 20-megapixel page at an unchanged zoom,
// with ten regions, followed by the render of the viewport it causes. The
// first redraw after a change of zoom is shown for comparison.
#include "canvas_page.h"
#include "core/geometry/outline.h"

namespace {

std::vector<std::vector<Point>> tenRectangles() {
    std::vector<std::vector<Point>> regions;
    for (int i = 0; i < 10; ++i)
        regions.push_back(RectToPolygon({100 + 400 * i, 100 + 200 * i}, {500 + 400 * i, 900 + 200 * i}));
    return regions;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::CanvasPage page(tenRectangles());
    WorkCanvas& canvas = page.canvas;
    QImage screen = page.screen();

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
