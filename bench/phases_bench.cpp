// Phase writing against a plain write of the same bytes, and the peak memory
// of the writer. A 300-page work with 30 regions per page and 1000 ms moves
// gives about 180 000 phases. The whole command, `tavrel-cli phases` on the
// same work as JSON, is timed as well, process start and reading included.
// Run by hand: build/bench/phases_bench
#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/formats/replacing_file.h"
#include "core/formats/work_json.h"
#include "core/phases/phase_writer.h"

namespace {

std::vector<Page> makeWork(int pageCount, const QString& image) {
    std::vector<Page> pages;
    for (int p = 0; p < pageCount; ++p) {
        Page page;
        page.imagePath = image;
        page.directions = {Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)};
        for (int r = 0; r < 30; ++r) {
            const int x = (r % 6) * 150 + p % 7;
            const int y = (r / 6) * 220;
            const int w = 120 + (r * 37) % 90;
            const int h = 160 + (r * 53) % 70;
            page.directions.push_back(
                Direction::region({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}));
        }
        page.directionCount = static_cast<std::int32_t>(page.directions.size());
        pages.push_back(std::move(page));
    }
    return pages;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Wall and CPU milliseconds. The CPU time is what the comparison rests on
// when other work shares the machine.
struct Timing {
    double wallMs = 1e300;
    double cpuMs = 1e300;

    void keepBest(const Timing& t) {
        wallMs = std::min(wallMs, t.wallMs);
        cpuMs = std::min(cpuMs, t.cpuMs);
    }
};

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Timing timeOnce(const std::function<void()>& work) {
    QElapsedTimer timer;
    const double cpu = cpuNow();
    timer.start();
    work();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, cpuNow() - cpu};
}

// The anchor: all the bytes in one write to a plain file.
void plainWrite(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        std::fprintf(stderr, "write failed\n");
}

// Wall milliseconds of one run of `tavrel-cli phases` on `json`; -1 when it
// fails.
double timeCommand(const QString& json, const QString& out) {
    QElapsedTimer timer;
    timer.start();
    QProcess cli;
    cli.start(QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"), {QStringLiteral("phases"), json, out});
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Times the command against the plain write of `bytes`, taking turns, and
// checks that it writes what the writer wrote in this process.
void benchCommand(const std::vector<Page>& work, const QByteArray& bytes, const QTemporaryDir& dir) {
    const QString json = dir.filePath("work.json");
    QFile file(json);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeWorkJson(WorkData{{}, work})) < 0) return;
    file.close();
    const QString out = dir.filePath("command.prop");
    const QString plainPath = dir.filePath("plain.prop");
    constexpr int kRounds = 10;
    std::vector<double> commandMs;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double c = timeCommand(json, out);
        if (c < 0) {
            std::fprintf(stderr, "tavrel-cli phases failed\n");
            return;
        }
        const Timing w = timeOnce([&] { plainWrite(plainPath, bytes); });
        commandMs.push_back(c);
        ratios.push_back(c / w.wallMs);
    }
    QFile written(out);
    const bool same = written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
    std::sort(commandMs.begin(), commandMs.end());
    std::sort(ratios.begin(), ratios.end());
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("tavrel-cli phases on the same work as JSON (%d rounds)%s\n", kRounds,
                same ? "" : ", OUTPUT DIFFERS from the writer's");
    std::printf("  command: median %6.1f ms wall, best %6.1f ms; peak memory %6.1f MB\n",
                commandMs[commandMs.size() / 2], commandMs.front(),
                static_cast<double>(children.ru_maxrss) / 1024.0);
    std::printf("  ratio to the plain write: median of rounds %5.2f (goal <= 2)\n",
                ratios[ratios.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString image = dir.filePath("page.jpg");
    QFile(image).open(QIODevice::WriteOnly);
    const EffectList effects;

    // Peak memory first, before any large buffer exists in this process:
    // a small work, then the full one, then four times the full one.
    for (const int pages : {30, 300, 1200}) {
        const std::vector<Page> work = makeWork(pages, image);
        const PhaseWriteResult r = writePhaseFile(work, effects, dir.filePath("mem.prop"));
        std::printf("pages %5d: %8lld phases, %7.1f MB written, peak memory so far %6.1f MB\n", pages,
                    static_cast<long long>(r.phaseCount),
                    static_cast<double>(QFile(dir.filePath("mem.prop")).size()) / 1e6,
                    static_cast<double>(peakKilobytes()) / 1024.0);
        QFile::remove(dir.filePath("mem.prop"));
    }

    const std::vector<Page> work = makeWork(300, image);
    const QString phasesPath = dir.filePath("phases.prop");
    if (!writePhaseFile(work, effects, phasesPath).ok) std::fprintf(stderr, "phase writing failed\n");
    QFile written(phasesPath);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QString plainPath = dir.filePath("plain.prop");
    // The three take turns, so a slow moment of the machine falls on all of
    // them alike; each round's own ratio is kept besides the best times.
    constexpr int kRounds = 15;
    Timing phases;
    Timing plain;
    Timing replaced;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const Timing p = timeOnce([&] {
            if (!writePhaseFile(work, effects, phasesPath).ok) std::fprintf(stderr, "phase writing failed\n");
        });
        const Timing w = timeOnce([&] { plainWrite(plainPath, bytes); });
        // The writer replaces its file (written beside, renamed); the same
        // bytes through that path show what of the time is the replacing.
        const Timing r = timeOnce([&] {
            ReplacingFile out(plainPath);
            if (!out.open() || out.device().write(bytes) != bytes.size() || !out.commit())
                std::fprintf(stderr, "write failed\n");
        });
        phases.keepBest(p);
        plain.keepBest(w);
        replaced.keepBest(r);
        ratios.push_back(p.wallMs / w.wallMs);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("300 pages, %.1f MB (best of %d rounds)\n", static_cast<double>(bytes.size()) / 1e6, kRounds);
    std::printf("  phase writing:  %6.1f ms wall, %6.1f ms CPU\n", phases.wallMs, phases.cpuMs);
    std::printf("  plain write:    %6.1f ms wall, %6.1f ms CPU\n", plain.wallMs, plain.cpuMs);
    std::printf("  replacing write:%6.1f ms wall, %6.1f ms CPU\n", replaced.wallMs, replaced.cpuMs);
    std::printf(
        "  ratio to the plain write:  %5.2f wall (best times), %5.2f CPU; median of rounds %5.2f wall "
        "(goal <= 2)\n",
        phases.wallMs / plain.wallMs, phases.cpuMs / plain.cpuMs, ratios[ratios.size() / 2]);
    std::printf("  ratio to the replacing write: %5.2f wall\n", phases.wallMs / replaced.wallMs);
    benchCommand(work, bytes, dir);
    return 0;
}
