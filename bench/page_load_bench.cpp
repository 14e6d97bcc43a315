// First load of a 20-megapixel JPEG through the canvas (read with the size
// check, completeness check, decode, scale to the zoom, redraw) against Qt's
// own decode of the file plus one scale to the same size.
#include <QImageReader>
#include <QTemporaryDir>

#include "bench_support.h"
#include "ui/canvas/work_canvas.h"

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);  // the baseline must not be refused
    QTemporaryDir dir;
    const QString path = bench::writePhotoJpeg(dir.filePath("page20.jpg"), 5472, 3648);
    constexpr int Runs = 7;

    for (float zoom : {1.5f, 1.0f}) {
        const QSize scaled(qRound(5472 * zoom), qRound(3648 * zoom));
        const auto qtDecodeAndScale = [&] {
            const QImage image = QImageReader(path).read();
            const QImage zoomed = image.size() == scaled
                                      ? image
                                      : image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (zoomed.isNull()) std::printf("baseline failed\n");
        };
        const auto canvasFirstLoad = [&] {
            bench::SilentPrompter prompter;
            Session session{prompter, ProjectPlaces{}};
            WorkCanvas canvas(session, prompter);
            canvas.ZHi = zoom;
            canvas.SetPicLoad(path, 0);
            if (canvas.surface().size() != scaled) std::printf("load failed\n");
        };
        // Alternate the two so that both see the same load on a shared machine.
        std::vector<double> qt, ours;
        for (int i = 0; i < Runs; ++i) {
            qt.push_back(bench::measure(1, [&](int) { qtDecodeAndScale(); }).median);
            ours.push_back(bench::measure(1, [&](int) { canvasFirstLoad(); }).median);
        }
        std::sort(qt.begin(), qt.end());
        std::sort(ours.begin(), ours.end());
        const double qtMedian = qt[qt.size() / 2];
        const double oursMedian = ours[ours.size() / 2];
        std::printf(
            "zoom %.1f: Qt decode + scale median %.1f ms, canvas first load median %.1f ms, ratio %.2f "
            "(goal <= 1.30)\n",
            zoom, qtMedian, oursMedian, oursMedian / qtMedian);
    }
    return 0;
}
