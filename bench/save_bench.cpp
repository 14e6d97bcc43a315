// Saving a work of 200 pages with 5 MB images, against `cat` of the same
// image files in the same run. Usage: save_bench [FOLDER [--varied]]
// (default: the system's temporary folder, images of exactly 5 MiB; with
// --varied, about 5 MB each and each of its own length). Needs about 3 GB
// there for the duration.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"
#include "core/project/project_files.h"

namespace {

constexpr int kPages = 200;
constexpr qint64 kImageBytes = qint64(5) << 20;
constexpr int kRounds = 8;

// The length of page `i`'s image: exactly 5 MiB, a whole number of memory
// pages, or (`varied`) about 5 MB and different for every page, as real
// pictures are; then neither the save nor `cat` writes at page boundaries.
qint64 imageBytes(int i, bool varied) {
    return varied ? 5'000'000 + (qint64(i) * 7919) % 4096 : kImageBytes;
}

// One real JPEG of noise, padded past its end marker (readers stop at the
// marker) to each page's length.
QStringList makeImages(const QDir& dir, bool varied) {
    QImage noise(1400, 1000, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
    const QString first = dir.filePath("page001.jpg");
    noise.save(first, "JPG", 95);
    QFile file(first);
    file.open(QIODevice::Append);
    file.write(QByteArray(std::max<qint64>(0, imageBytes(1, varied) - file.size()), '\0'));
    file.close();
    QStringList paths{first};
    for (int i = 2; i <= kPages; ++i) {
        paths << dir.filePath(QStringLiteral("page%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(first, paths.last());
        QFile(paths.last()).resize(imageBytes(i, varied));
    }
    return paths;
}

Work workOf(const QStringList& images) {
    Work work;
    for (const QString& image : images) {
        resetWorkingPage(work);
        work.workingPage.directions.push_back(
            Direction::region({{0, 0}, {800, 0}, {800, 600}, {0, 600}, {0, 0}}));
        work.workingPage.directionCount = 3;
        work.workingPage.imagePath = image;
        work.currentPage = work.pageCount + 1;
        (void)storeWorkingPage(work);
    }
    return work;
}

double seconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e9;
}

// `cat` of the images into `out`; with `sync`, the output is then flushed to
// disk too, which shows what waiting for the disk would cost.
double timeCat(const QStringList& images, const QString& out, bool sync) {
    QFile::remove(out);
    ::sync();  // start with no earlier writes still on their way to disk
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(
        "sh",
        QStringList{"-c", sync ? "cat \"$@\" > \"$0\" && sync \"$0\"" : "cat \"$@\" > \"$0\"", out} + images);
    return seconds(timer);
}

double timeSave(Work& work, const QString& target, const ProjectPlaces& places) {
    QFile::remove(target);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    if (!writeProject(work, target, places).ok()) std::fprintf(stderr, "save failed\n");
    return seconds(timer);
}

// The package stream alone, into a plain file that is not flushed to disk:
// what the save costs apart from its final flush.
double timeStream(const std::vector<PackageSource>& sources, const QString& target) {
    QFile::remove(target);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !writePackage(out, sources).ok())
        std::fprintf(stderr, "stream failed\n");
    out.close();
    return seconds(timer);
}

std::vector<PackageSource> sourcesOf(const Work& work, const QString& dataEntry) {
    std::vector<PackageSource> sources{{kDataEntryName, dataEntry}};
    for (int i = 0; i < work.pageCount; ++i)
        sources.push_back({pageImageEntryName(i + 1), work.pages[static_cast<std::size_t>(i)].imagePath});
    return sources;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir folder(base + "/tavrel-save-bench-XXXXXX");
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QDir dir(folder.path());
    const bool varied = argc > 2 && QByteArray(argv[2]) == "--varied";
    std::printf("writing %d images of %s into %s\n", kPages,
                varied ? "about 5 MB, each of its own length" : "5 MiB each", qPrintable(dir.path()));
    const QStringList images = makeImages(dir, varied);
    Work work = workOf(images);
    const ProjectPlaces places{ProgramFolder{dir.path(), dir.path()}, dir.path()};
    double megabytes = 0;
    for (int i = 1; i <= kPages; ++i) megabytes += double(imageBytes(i, varied)) / 1e6;

    double cat = 1e9;
    double catSync = 1e9;
    double save = 1e9;
    double stream = 1e9;
    QFile entry(dir.filePath("entry.dat"));
    entry.open(QIODevice::WriteOnly);
    entry.write(encodeDataEntry(WorkData{work.postingInfo, work.storedPages()}, DataEntrySignature::Version2)
                    .value());
    entry.close();
    const auto sources = sourcesOf(work, entry.fileName());
    // Each round runs the four in a different order: on a virtual machine the
    // first writes after a large file is freed are slower (its memory goes
    // back to the host), and no one of the four should always pay for that.
    const std::vector<std::function<void()>> measures{
        [&] { stream = std::min(stream, timeStream(sources, dir.filePath("stream.dat"))); },
        [&] { cat = std::min(cat, timeCat(images, dir.filePath("cat.out"), false)); },
        [&] { catSync = std::min(catSync, timeCat(images, dir.filePath("cat.out"), true)); },
        [&] { save = std::min(save, timeSave(work, dir.filePath("work.dat"), places)); },
    };
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < measures.size(); ++i) {
            measures[(i + static_cast<std::size_t>(round)) % measures.size()]();
            for (const char* name : {"stream.dat", "cat.out", "work.dat"}) QFile::remove(dir.filePath(name));
        }
    }
    std::printf("best of %d rounds, %.0f MB of images:\n", kRounds, megabytes);
    std::printf("  cat            %7.3f s  %8.1f MB/s\n", cat, megabytes / cat);
    std::printf("  cat + sync     %7.3f s  %8.1f MB/s\n", catSync, megabytes / catSync);
    std::printf("  save package   %7.3f s  %8.1f MB/s  (written beside, renamed)\n", save, megabytes / save);
    std::printf("  package stream %7.3f s  %8.1f MB/s  (the same writer into a plain file, no flush)\n",
                stream, megabytes / stream);
    std::printf(
        "  save / cat = %.2fx, save / (cat + sync) = %.2fx, stream / cat = %.2fx (goal: at least 0.80x of "
        "cat)\n",
        cat / save, catSync / save, cat / stream);
    return 0;
}
