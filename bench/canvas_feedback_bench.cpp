// Tool feedback per mouse move on a 20-megapixel page at zoom 1.5: each step
// sends one mouse move to the canvas surface and renders the viewport, as the
// screen update after the move would. Editing moves go through the session:
// hovering the selected region finds the grip under the pointer, a vertex drag
// redraws the outline with its handles. The same on a 2-megapixel page shows
// that the cost does not grow with the image. With 200 regions of 100 vertices
// the move alone (hit-test, feedback drawing) and the move with the screen
// update are timed apart: the update repaints every region in view.
#include <QMouseEvent>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/geometry/outline.h"
#include "core/regions/region_editor.h"
#include "ui/canvas/work_canvas.h"

namespace {

constexpr int Moves = 400;
constexpr int EditingTool = 20;

// The page at zoom 1.5 in a 1280 x 800 viewport.
class CanvasBench {
public:
    explicit CanvasBench(const QString& path) : canvas(session, prompter) {
        canvas.resize(1280 + WorkCanvas::ScrollBarThickness, 800 + WorkCanvas::ScrollBarThickness);
        canvas.show();
        canvas.ZHi = 1.5f;
        canvas.SetPicLoad(path, 0);
        canvas.Form_Resize();
        screen = QImage(canvas.viewport().size(), QImage::Format_ARGB32_Premultiplied);
        firstRegion = session.work().workingPage.directionCount;
    }

    // The page's regions become `outlines`, drawn.
    void setRegions(const std::vector<std::vector<Point>>& outlines) {
        session.clearSelection();
        WorkingPage& page = session.workInPlace().workingPage;
        page.directions.resize(static_cast<std::size_t>(firstRegion));
        for (const auto& outline : outlines) page.directions.push_back(Direction::region(outline));
        page.directionCount = static_cast<int>(page.directions.size());
        canvas.RedrawWorkCanvas();
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget& surface = canvas.surface();
        QMouseEvent event(type, QPointF(at), QPointF(surface.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    }
    void move(QPoint at, Qt::MouseButtons held) { send(QEvent::MouseMove, at, Qt::NoButton, held); }
    // The screen update after a move.
    void paint() { canvas.viewport().render(&screen); }
    // Where vertex `index` of the selected region shows on the surface.
    QPoint selectedVertex(std::size_t index) const {
        const Point p = session.selectedOutline()[index];
        return {canvas.ZtoP(p.x), canvas.ZtoP(p.y)};
    }
    Point imagePoint(QPoint at) const {
        return {roundHalfEven(canvas.PtoZ(float(at.x()))), roundHalfEven(canvas.PtoZ(float(at.y())))};
    }

    bench::SilentPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    WorkCanvas canvas;
    QImage screen;
    int firstRegion = 0;
};

QPoint pointer(int i) {
    return QPoint(300 + (i * 7) % 600, 300 + (i * 3) % 400);
}

// `Moves` pointer moves with `held` buttons; with `paint`, each is followed by
// the screen update, without it only the move's hit-testing and drawing count.
bench::Timing moves(CanvasBench& b, Qt::MouseButtons held, bool paint) {
    return bench::measure(Moves, [&](int i) {
        b.move(pointer(i), held);
        if (paint) b.paint();
    });
}

// Drags vertex 0 of the selected region for each label, then lets go.
void dragSelectedVertex(CanvasBench& b, std::initializer_list<std::pair<const char*, bool>> runs) {
    b.send(QEvent::MouseButtonPress, b.selectedVertex(0), Qt::LeftButton, Qt::LeftButton);
    for (const auto& [label, paint] : runs) bench::report(label, moves(b, Qt::LeftButton, paint), 2);
    b.send(QEvent::MouseButtonRelease, pointer(Moves - 1), Qt::LeftButton, Qt::NoButton);
}

void drawingAndEditing(CanvasBench& b) {
    std::vector<std::vector<Point>> rectangles;
    for (int i = 0; i < 8; ++i)
        rectangles.push_back(RectToPolygon({100 + 150 * i, 100}, {200 + 150 * i, 600}));
    b.setRegions(rectangles);

    b.session.setTool(8);
    bench::report("  fixed rectangle following the pointer", moves(b, Qt::NoButton, true), 2);

    b.session.setTool(2);
    b.send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    bench::report("  rectangle drag", moves(b, Qt::LeftButton, true), 2);
    b.send(QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton);

    b.session.setTool(EditingTool);
    b.session.selectEntry(b.session.work().workingPage.directionCount - 1);
    bench::report("  hovering over the selected rectangle's grips", moves(b, Qt::NoButton, true), 2);
    dragSelectedVertex(b, {{"  vertex drag of the selected rectangle", true}});

    b.session.setTool(0);
    b.send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    bench::report("  freehand polygon, one vertex per move", moves(b, Qt::LeftButton, true), 2);
    b.session.cancelDrawing(b.canvas.surface());
}

// 200 round regions of 100 vertices in a 20 x 10 grid over the page.
void manyRegions(CanvasBench& b) {
    constexpr int Columns = 20, Rows = 10, Vertices = 100;
    const QSize surface = b.canvas.surface().size();
    const int cellWidth = int(b.canvas.PtoZ(float(surface.width()))) / Columns;
    const int cellHeight = int(b.canvas.PtoZ(float(surface.height()))) / Rows;
    const int radius = std::min(cellWidth, cellHeight) * 45 / 100;
    std::vector<std::vector<Point>> circles;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            circles.push_back(CircleToPolygon(
                {column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2}, radius, Vertices));
    b.setRegions(circles);

    b.session.setTool(EditingTool);
    const Point start = b.imagePoint(pointer(0));
    b.session.selectEntry(b.firstRegion + start.y / cellHeight * Columns + start.x / cellWidth);
    bench::report("  200 x 100 vertices: hover, grip hit-test", moves(b, Qt::NoButton, false), 2);
    bench::report("  200 x 100 vertices: hover, with the screen update", moves(b, Qt::NoButton, true), 2);
    dragSelectedVertex(b, {{"  200 x 100 vertices: vertex drag, handle feedback", false},
                           {"  200 x 100 vertices: vertex drag, with the screen update", true}});

    // What a click costs before anything is drawn: every region tested at the pointer.
    const WorkingPage& page = b.session.work().workingPage;
    const double reach = b.canvas.PtoZ(6);
    int found = 0;
    bench::report("  200 x 100 vertices: hit-testing every region (a click)",
                  bench::measure(Moves,
                                 [&](int i) {
                                     found += regionToSelect(page, b.imagePoint(pointer(i)),
                                                             b.session.selectedEntry(), reach) >= 0;
                                 }),
                  2);
    std::printf("  (%d of %d pointer positions over a region)\n", found, Moves);
}

void run(const QString& path, const char* label) {
    CanvasBench b(path);
    const QWidget& surface = b.canvas.surface();
    std::printf("%s page, surface %d x %d\n", label, surface.width(), surface.height());
    drawingAndEditing(b);
    manyRegions(b);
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
