// How long the direction list takes to rebuild, which it does on every mouse
// move over an item. Run by hand: direction_list_rebuild [entries]
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <optional>

#include "core/directions/direction_list_host.h"
#include "core/directions/effect.h"
#include "core/directions/number_asker.h"
#include "ui/directions/direction_list_widget.h"

namespace {

// A canvas whose page picture can change size, which repaints every item.
class NoCanvas : public DirectionListHost {
public:
    QSize page{1200, 1700};
    QSize pageImageSize() const override { return page; }
    void redrawWorkCanvas() override {}
    void resetEditRegion() override {}
    void showHoverOverlay(int) override {}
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 300;

    // A long page: a circle region, its stop and move times, and an effect, repeated.
    WorkingPage page;
    for (int i = 0; page.directionCount < entries; ++i) {
        std::vector<Point> outline;
        for (int k = 0; k <= 32; ++k) outline.push_back({600 + 10 * k, 800 + 5 * (k % 7) + i});
        page.directions.push_back(Direction::region(outline));
        page.directions.push_back(Direction::timing(KindStopTime, 1000));
        page.directions.push_back(Direction::timing(KindMoveTime, 500));
        page.directions.push_back(Direction::timing(KindEffect, 0));
        page.directionCount += 4;
    }
    NoCanvas canvas;
    EffectList effects;
    effects.effects.resize(1);
    effects.effects[0].name = QStringLiteral("揺れ");
    NeverAsked asker;
    DirectionListWidget list(page, effects, {}, asker, canvas);
    list.resize(200, 600);
    list.show();
    list.rebuildDirectionList();

    constexpr int rounds = 50;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) list.rebuildDirectionList();
    const double unchanged = static_cast<double>(timer.nsecsElapsed()) / 1e6 / rounds;
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        canvas.page.transpose();
        list.rebuildDirectionList();
    }
    const double repainted = static_cast<double>(timer.nsecsElapsed()) / 1e6 / rounds;
    std::printf("rebuildDirectionList, %d entries: %.2f ms unchanged (every hover), %.2f ms repainting all\n",
                page.directionCount, unchanged, repainted);
    return 0;
}
