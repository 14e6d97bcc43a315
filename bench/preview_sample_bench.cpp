// Plays the preview of every page of the sample work as the program does:
// the phase writer writes the page into the preview's property file, the
// phases are read back and masked, and the timer-driven player shows them on
// a preview stage over a 1600 x 900 work area, on the machine's clock. Prints
// per page how many phases were drawn and how many skipped, and how long the
// play took against the sum of its times.
//
// preview_sample_bench [sample.dat]   (default: the sample beside the program)

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "core/directions/effect_folder.h"
#include "core/preview/preview_build.h"
#include "core/project/project_files.h"
#include "ui/preview/phase_player_driver.h"
#include "ui/preview/preview_stage.h"
#include "ui/shell/app_state.h"

namespace {

// Counts the paint events of the stage: the frames that reached the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString programFolder = QStringLiteral(TAVREL_BIN_DIR);
    const QString sample = argc > 1 ? QString::fromLocal8Bit(argv[1]) : programFolder + "/samples/sample.dat";

    QTemporaryDir temp;
    AppState state = startingState(ProgramFolder{programFolder, temp.filePath("user")});
    const EffectList effects =
        loadEffects(state.folders.effectFolder, {state.folders.iconFolder, state.folders.iconSpecialMovePath})
            .effects;
    bench::SilentPrompter prompter;
    Work work;
    // The places live as long as the work: the opened images go with them.
    const ProjectPlaces places{state.program, temp.path()};
    if (!openProject(work, prompter, sample, places)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(sample));
        return 1;
    }

    QWidget workArea;
    workArea.resize(1600, 900);
    workArea.show();
    work.stageWidth = workArea.width();
    work.stageHeight = workArea.height();
    PropertyReader reader;
    int drawnTotal = 0;
    int skippedTotal = 0;
    std::printf("sample %s, %d pages, %zu effects, work area 1600x900\n", qPrintable(sample), work.pageCount,
                effects.effects.size());
    for (int page = 1; page <= work.pageCount; ++page) {
        work.currentPage = page;
        const QImage image(work.pages[static_cast<std::size_t>(page - 1)].imagePath);
        PreviewBuild preview =
            buildPreview(work, temp.path(), previewPhaseWriter(effects, [&work] { return StageSize{work.stageWidth, work.stageHeight}; }), reader, image.size());
        if (!preview.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(preview.error));
            return 1;
        }
        const std::size_t phases = preview.phases.size();
        const std::int64_t scheduled = phases ? preview.phases.back().start + preview.phases.back().time : 0;

        PreviewStage stage(&workArea, image, CanvasColours{});
        PaintCounter counter;
        stage.installEventFilter(&counter);
        stage.show();
        PhasePlayerDriver driver;
        QEventLoop loop;
        QObject::connect(&driver, &PhasePlayerDriver::finished, &loop, &QEventLoop::quit);
        QElapsedTimer played;
        played.start();
        driver.play(std::move(preview.phases), stage);
        if (driver.isPlaying()) loop.exec();
        std::printf(
            "page %d: %zu phases, drawn %d, skipped %d, painted %d, played %lld ms of %lld ms scheduled\n",
            page, phases, driver.drawnCount(), driver.skippedCount(), counter.paints,
            static_cast<long long>(played.elapsed()), static_cast<long long>(scheduled));
        drawnTotal += driver.drawnCount();
        skippedTotal += driver.skippedCount();
    }
    std::printf("all pages: drawn %d, skipped %d\n", drawnTotal, skippedTotal);
    return 0;
}
