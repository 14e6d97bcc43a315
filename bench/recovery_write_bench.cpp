// The crash-recovery writer while the author works: a work of 254 pages, each
// with about 12 directions (regions of 5 to 33 points, stop and move times,
// effects), image paths only. The UI thread runs an event loop with a 1 ms
// repeating timer and records the gap between its ticks, while the writer
// writes back to back (a change every 50 ms, no delay). Anchor: the same
// loop for the same time without the writer. Also prints the snapshot copy
// (the UI thread's share of each write), one encode and write on its own (the
// writer thread's share) and the file's size. Goal: no gap over 4 ms.
// Usage: recovery_write_bench [SECONDS] (default 10 for each loop).

#include "bench_support.h"
#include "core/session/recovery_writer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <random>

namespace {

using namespace std::chrono_literals;

constexpr int kPages = 254;
constexpr double kGoalMs = 4;

Direction outline(std::mt19937& random) {
    std::uniform_int_distribution<int> points(5, 33);
    std::uniform_int_distribution<int> coordinate(0, 4000);
    std::vector<Point> list(static_cast<std::size_t>(points(random)));
    for (Point& p : list) p = {coordinate(random), coordinate(random)};
    list.back() = list.front();
    return Direction::region(std::move(list));
}

Direction effect(int code) {
    Direction d = Direction::timing(KindEffect, code);
    d.moveTime = 1200;
    d.stopTime = 300;
    return d;
}

// 11 to 13 directions a page: a stop time, then regions with a move time
// or an effect between them.
Page page(std::mt19937& random, int number) {
    Page p;
    p.directions.push_back(Direction::timing(KindStopTime, 1000));
    const int count = 11 + number % 3;
    for (int i = 1; i < count; ++i) {
        if (i % 4 == 2)
            p.directions.push_back(Direction::timing(KindMoveTime, 400 + 10 * i));
        else if (i % 4 == 0)
            p.directions.push_back(effect(i));
        else
            p.directions.push_back(outline(random));
    }
    p.directionCount = static_cast<std::int32_t>(p.directions.size());
    p.imagePath = QStringLiteral("/tmp/_Ovrint-1000/editor/_C_%1.jpg").arg(number, 3, 10, QLatin1Char('0'));
    return p;
}

Work benchWork() {
    std::mt19937 random(254);
    Work work;
    for (int i = 1; i <= kPages; ++i) work.pages.push_back(page(random, i));
    work.pageCount = kPages;
    work.currentPage = kPages;
    const Page& last = work.pages.back();
    work.workingPage = {last.directions, last.directionCount, last.imagePath};
    work.postingInfo.title = QStringLiteral("長い連載の第二百五十四話");
    work.projectPath = QStringLiteral("/home/author/作品/連載.dat");
    return work;
}

// The calling thread's CPU time: unlike the wall time, other processes on a
// busy machine do not inflate it.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct LoopFigures {
    std::vector<double> gapsMs;
    // The UI thread's own CPU time within each gap: the part of a gap that
    // is its work, not other processes taking the core.
    std::vector<double> gapCpuMs;
    int writes = 0;
    int failures = 0;
};

// Runs the UI thread's event loop for `seconds` with a 1 ms tick, and with
// `writer` (when given) told of a change every 50 ms.
LoopFigures runLoop(int seconds, RecoveryWriter* writer) {
    LoopFigures figures;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1ms);
    QElapsedTimer sinceTick;
    double cpuAtTick = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        figures.gapsMs.push_back(static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        const double cpu = threadCpuMs();
        figures.gapCpuMs.push_back(cpu - cpuAtTick);
        cpuAtTick = cpu;
        sinceTick.start();
    });
    QTimer change;
    change.setInterval(50ms);
    if (writer) {
        QObject::connect(&change, &QTimer::timeout, writer, &RecoveryWriter::changed);
        QObject::connect(writer, &RecoveryWriter::written, [&] { ++figures.writes; });
        QObject::connect(writer, &RecoveryWriter::failed, [&](const QString& why) {
            if (++figures.failures == 1) std::printf("write failed: %s\n", qPrintable(why));
        });
        change.start();
    }
    QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
    cpuAtTick = threadCpuMs();
    sinceTick.start();
    tick.start();
    loop.exec();
    if (writer) QObject::disconnect(writer, nullptr, nullptr, nullptr);
    return figures;
}

void reportGaps(const char* what, LoopFigures figures) {
    std::vector<double>& gaps = figures.gapsMs;
    std::sort(gaps.begin(), gaps.end());
    const auto over = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > kGoalMs; });
    const double longestCpu = *std::max_element(figures.gapCpuMs.begin(), figures.gapCpuMs.end());
    std::printf("%-20s %6zu ticks  gap median %6.3f ms  p99 %6.3f ms  longest %7.3f ms  over %.0f ms: %ld\n",
                what, gaps.size(), gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back(), kGoalMs,
                static_cast<long>(over));
    std::printf("%-20s longest UI-thread CPU time within one gap %6.3f ms\n", "", longestCpu);
}

double loadAverage() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const Work work = benchWork();
    const QStringList folders = {QStringLiteral("/tmp/_Ovrint-1000/editor")};
    std::printf("load average %.2f; %d pages, %zu directions\n", loadAverage(), kPages,
                std::accumulate(work.pages.begin(), work.pages.end(), std::size_t{0},
                                [](std::size_t n, const Page& p) { return n + p.directions.size(); }));

    std::size_t sink = 0;
    bench::report("snapshot copy (UI thread, each write)",
                  bench::measure(200,
                                 [&](int) {
                                     const RecoverySnapshot copy{work, folders};
                                     sink += copy.work.pages.size();
                                 }),
                  kGoalMs);
    bench::report(
        "encode alone (writer thread)",
        bench::measure(20,
                       [&](int) {
                           sink += static_cast<std::size_t>(encodeRecovery({work, folders}, {}).ok());
                       }),
        1000);
    const QString alone = dir.filePath(QStringLiteral("alone.tvr"));
    bench::report(
        "encode + write (writer thread)",
        bench::measure(20,
                       [&](int) {
                           if (!writeRecoveryFile(alone, {work, folders}, QDateTime::currentDateTime()).ok())
                               std::printf("write failed\n");
                       }),
        1000);
    std::printf("file size %lld bytes\n", static_cast<long long>(QFileInfo(alone).size()));

    reportGaps("anchor: loop alone", runLoop(seconds, nullptr));
    auto claim = RecoveryClaim::createIn(dir.filePath(QStringLiteral("recovery")));
    if (!claim.ok()) {
        std::printf("%s\n", qPrintable(claim.error()));
        return 1;
    }
    double longestSnapshotMs = 0;
    double longestSnapshotCpuMs = 0;
    RecoveryWriter writer(std::move(claim.value()), [&] {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        RecoverySnapshot snapshot{work, folders};
        longestSnapshotCpuMs = std::max(longestSnapshotCpuMs, threadCpuMs() - cpuStart);
        longestSnapshotMs = std::max(longestSnapshotMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return snapshot;
    });
    writer.setDelay(0ms);
    const LoopFigures withWriter = runLoop(seconds, &writer);
    reportGaps("loop with the writer", withWriter);
    std::printf("%d writes in %d s (%d failed); longest snapshot in the loop %.3f ms wall, %.3f ms CPU\n",
                withWriter.writes, seconds, withWriter.failures, longestSnapshotMs, longestSnapshotCpuMs);
    writer.clean();
    return sink == 0 ? 1 : 0;
}
