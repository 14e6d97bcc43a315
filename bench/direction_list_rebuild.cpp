// How long the direction list takes to rebuild, which it does on every mouse
// move over an item, with every item a region thumbnail over a 20-megapixel
// page. Run by hand: direction_list_rebuild [entries]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "bench_support.h"
#include "core/directions/direction_list_host.h"
#include "core/directions/effect.h"
#include "core/directions/number_asker.h"
#include "core/directions/page_miniature.h"
#include "core/geometry/outline.h"
#include "ui/directions/direction_list_widget.h"

namespace {

// A canvas holding a decoded page and a copy of it. Showing the other copy
// repaints every thumbnail; each copy's miniature is made once.
class PageCanvas : public DirectionListHost {
public:
    QImage pictures[2];
    PageMiniature miniatures[2];
    int shown = 0;

    QSize pageImageSize() const override { return pictures[shown].size(); }
    void redrawWorkCanvas() override {}
    void resetEditRegion() override {}
    void showHoverOverlay(int) override {}
    void hideHoverOverlay() override {}
    QImage pagePreview(int side) override { return miniatures[shown].of(pictures[shown], side); }
};

class NeverAsked : public NumberAsker {
public:
    std::optional<std::int32_t> askNumber(const QString&, const QString&, std::int32_t,
                                          const QString&) override {
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 300;

    QTemporaryDir dir;
    std::printf("writing a 20-megapixel page...\n");
    const QString path = bench::writePhotoJpeg(dir.filePath("page.jpg"), 5472, 3648);
    PageCanvas canvas;
    canvas.pictures[0] = QImage(path);
    canvas.pictures[1] = canvas.pictures[0].copy();

    // A long page of regions: outlines of 33 points and circles, in turn.
    WorkingPage page;
    for (int i = 0; i < entries; ++i) {
        Direction region = i % 2 ? Direction::region(CircleToPolygon({2000 + 5 * i, 1500}, 600, 32))
                                 : Direction::region(RectToPolygon({10 * i, 100}, {1800 + 10 * i, 2400}));
        if (i % 4 == 3) {
            region = Direction::region({{2700, 1800}});
            region.pointCount = -(400 + i);
        }
        page.directions.push_back(region);
    }
    page.directionCount = entries;
    EffectList effects;
    NeverAsked asker;
    DirectionListWidget list(page, effects, {}, asker, canvas);
    list.resize(200, 600);
    list.show();

    QElapsedTimer timer;
    timer.start();
    list.rebuildDirectionList();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    constexpr int rounds = 50;
    const bench::Timing unchanged = bench::measure(rounds, [&](int) { list.rebuildDirectionList(); });
    canvas.shown = 1;
    list.rebuildDirectionList();  // the copy's miniature, made once
    const bench::Timing repainted = bench::measure(rounds, [&](int round) {
        canvas.shown = round % 2;
        list.rebuildDirectionList();
    });
    const bench::Timing miniature =
        bench::measure(5, [&](int) { (void)PageMiniature().of(canvas.pictures[0], 32); });
    std::printf("%d region items on a %dx%d page; first rebuild, miniature included: %.2f ms\n",
                page.directionCount, canvas.pictures[0].width(), canvas.pictures[0].height(), first);
    bench::report("the page miniature, once per picture", miniature, 5);
    bench::report("rebuildDirectionList, nothing changed (every hover)", unchanged, 5);
    bench::report("rebuildDirectionList, every thumbnail repainted", repainted, 50);
    return 0;
}
