// Zooming a 20-megapixel page with 200 regions of 100 vertices each: the
// time from a Ctrl+wheel event to the first painted frame at the new zoom
// (the quick view), and the smooth repaint once the zoom settles. At 800 %
// the page is painted from the 1:1 picture, clipped to the viewport.
#include <QWheelEvent>
#include <cmath>

#include "canvas_page.h"

namespace {

constexpr int Regions = 200;
constexpr int Vertices = 100;

// A closed star-like outline of `Vertices` points around `centre`.
std::vector<Point> outline(Point centre, int radius) {
    std::vector<Point> points;
    for (int i = 0; i < Vertices - 1; ++i) {
        const double angle = 2 * M_PI * i / (Vertices - 1);
        const int r = i % 2 ? radius : radius * 2 / 3;
        points.push_back({centre.x + int(r * std::cos(angle)), centre.y + int(r * std::sin(angle))});
    }
    points.push_back(points.front());
    return points;
}

void ctrlWheel(WorkCanvas& canvas, QPoint viewportPoint, int angle) {
    CanvasSurface& surface = canvas.surface();
    const QPointF at = surface.mapFrom(&canvas.viewport(), QPointF(viewportPoint));
    QWheelEvent event(at, surface.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&surface, &event);
}

std::vector<std::vector<Point>> starGrid() {
    std::vector<std::vector<Point>> regions;
    for (int i = 0; i < Regions; ++i) regions.push_back(outline({200 + (i % 20) * 260, 200 + (i / 20) * 330}, 120));
    return regions;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::CanvasPage page(starGrid());
    WorkCanvas& canvas = page.canvas;
    QImage screen = page.screen();
    const QPoint pointer(640, 400);
    const auto firstFrame = [&](int angle) {
        ctrlWheel(canvas, pointer, angle);
        canvas.viewport().render(&screen);
    };
    // Each settle at a zoom not seen before, so the smooth copy is made anew.
    const auto reportSettled = [&](const char* label) {
        bench::report(label,
                      bench::measure(6,
                                     [&](int i) {
                                         ctrlWheel(canvas, pointer, i % 2 ? -60 - 10 * i : 60);
                                         canvas.ZPicHi();
                                         canvas.viewport().render(&screen);
                                     }),
                      1000);
    };

    // The whole page and every region in view: in and out by a notch about the fitting zoom.
    canvas.fitToWindow();
    bench::report("Ctrl+wheel to the first frame, whole page in view",
                  bench::measure(40, [&](int i) { firstFrame(i % 2 ? -120 : 120); }), 50);
    reportSettled("settled smooth repaint, whole page in view");

    canvas.setZoom(1.0f);
    bench::report("Ctrl+wheel to the first frame, zoom 1 to 3",
                  bench::measure(40, [&](int i) { firstFrame((i / 5) % 2 ? -120 : 120); }), 50);
    reportSettled("settled smooth repaint, zoom 1 to 3");

    while (canvas.ZHi < WorkCanvas::MaximumZoom) ctrlWheel(canvas, pointer, 120);
    bench::report("Ctrl+wheel to the first frame, zoom 6.4 to 8",
                  bench::measure(20, [&](int i) { firstFrame(i % 2 ? 120 : -120); }), 50);
    canvas.ZPicHi();
    bench::report("settled viewport repaint at 800 % (from the 1:1 page)",
                  bench::measure(20, [&](int) { canvas.viewport().render(&screen); }), 16);

    return 0;
}
