// Phase writing against a plain write of the same bytes, and the peak memory
// of the writer. A 300-page work with 30 regions per page and 1000 ms moves
// gives about 180 000 phases. The whole command, `tavrel-cli phases` on the
// same work as JSON, is timed as well, process start and reading included,
// and its peak memory is taken for works of 30 to 3000 pages.
// Every timed write goes to a file that does not exist yet: replacing a file
// written a moment before waits for that file's write-back to the disk,
// which would time the disk rather than the writing.
// Run by hand: build/bench/phases_bench
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Removes `path` before the timing starts, so each timed write makes a new
// file.
Timing timeFresh(const QString& path, const std::function<void()>& work) {
    QFile::remove(path);
    return timeOnce(work);
}

// The anchor: all the bytes in one write to a plain file.
void plainWrite(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        std::fprintf(stderr, "write failed\n");
}

QStringList commandArguments(const QString& json, const QString& out) {
    return {QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"), QStringLiteral("phases"), json, out};
}

// Wall milliseconds of one run of `tavrel-cli phases` on `json`; -1 when it
// fails.
double timeCommand(const QString& json, const QString& out) {
    QElapsedTimer timer;
    timer.start();
    QProcess cli;
    QStringList arguments = commandArguments(json, out);
    cli.start(arguments.takeFirst(), arguments);
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A child's peak memory counts the memory of the process that started it,
// up to its exec. The command's peak is therefore read by this program
// started afresh, small, which starts the command and reports its peak
// (`--peak-memory PROGRAM ARGS...`, kilobytes on stdout).
int reportPeakMemory(char** command) {
    pid_t pid = 0;
    if (posix_spawn(&pid, command[0], nullptr, nullptr, command, environ) != 0) return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Peak megabytes of one run of the command; -1 when it fails.
double commandPeakMemory(const QString& json, const QString& out) {
    QProcess launcher;
    launcher.start(QCoreApplication::applicationFilePath(),
                   QStringList{QStringLiteral("--peak-memory")} + commandArguments(json, out));
    if (!launcher.waitForFinished(60000) || launcher.exitCode() != 0) return -1;
    // The command's own report comes first; the peak is the last line.
    return launcher.readAllStandardOutput().trimmed().split('\n').last().toDouble() / 1024.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Writes the work JSON of `work` to `path`; false when it cannot.
bool writeJson(const std::vector<Page>& work, const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(writeWorkJson(WorkData{{}, work})) >= 0;
}

// The command's peak memory for works of growing length; it must not grow.
void commandMemory(const QString& image, const QTemporaryDir& dir) {
    for (const int pages : {30, 300, 1200, 3000}) {
        const QString json = dir.filePath("memory.json");
        if (!writeJson(makeWork(pages, image), json)) return;
        std::printf("tavrel-cli phases, %5d pages (%5.1f MB of JSON): peak memory %6.1f MB\n", pages,
                    static_cast<double>(QFile(json).size()) / 1e6,
                    commandPeakMemory(json, dir.filePath("memory.prop")));
        QFile::remove(dir.filePath("memory.prop"));
    }
}

// Times the command against the plain write of `bytes`, taking turns, both
// making new files; then the command over its own output of a moment before.
// Checks that it writes what the writer wrote in this process.
void benchCommand(const std::vector<Page>& work, const QByteArray& bytes, const QTemporaryDir& dir) {
    const QString json = dir.filePath("work.json");
    if (!writeJson(work, json)) return;
    const QString out = dir.filePath("command.prop");
    const QString plainPath = dir.filePath("plain.prop");
    constexpr int kRounds = 15;
    std::vector<double> commandMs;
    std::vector<double> overwriteMs;
    std::vector<double> ratios;
    double best = 1e300;
    double bestPlain = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(out);
        const double c = timeCommand(json, out);
        const double again = timeCommand(json, out);
        if (c < 0 || again < 0) {
            std::fprintf(stderr, "tavrel-cli phases failed\n");
            return;
        }
        const Timing w = timeFresh(plainPath, [&] { plainWrite(plainPath, bytes); });
        commandMs.push_back(c);
        overwriteMs.push_back(again);
        ratios.push_back(c / w.wallMs);
        best = std::min(best, c);
        bestPlain = std::min(bestPlain, w.wallMs);
    }
    QFile written(out);
    const bool same = written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
    QFile::remove(out);
    std::printf("tavrel-cli phases on the same work as JSON (%d rounds)%s\n", kRounds,
                same ? "" : ", OUTPUT DIFFERS from the writer's");
    std::printf("  command, new file:   median %6.1f ms wall, best %6.1f ms; peak memory %6.1f MB\n",
                median(commandMs), best, commandPeakMemory(json, out));
    std::printf("  command, over its output of a moment before: median %6.1f ms wall\n", median(overwriteMs));
    std::printf("  plain write, new file: best %6.1f ms\n", bestPlain);
    std::printf("  ratio to the plain write: median of rounds %5.2f, best times %5.2f (goal <= 2)\n",
                median(ratios), best / bestPlain);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--peak-memory") == 0) return reportPeakMemory(argv + 2);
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
        const Timing p = timeFresh(phasesPath, [&] {
            if (!writePhaseFile(work, effects, phasesPath).ok) std::fprintf(stderr, "phase writing failed\n");
        });
        const Timing w = timeFresh(plainPath, [&] { plainWrite(plainPath, bytes); });
        // The writer replaces its file (written beside, renamed); the same
        // bytes through that path show what of the time is the replacing.
        const Timing r = timeFresh(plainPath, [&] {
            ReplacingFile out(plainPath);
            if (!out.open() || out.device().write(bytes) != bytes.size() || !out.commit())
                std::fprintf(stderr, "write failed\n");
        });
        phases.keepBest(p);
        plain.keepBest(w);
        replaced.keepBest(r);
        ratios.push_back(p.wallMs / w.wallMs);
    }
    std::printf("300 pages, %.1f MB (best of %d rounds)\n", static_cast<double>(bytes.size()) / 1e6, kRounds);
    std::printf("  phase writing:  %6.1f ms wall, %6.1f ms CPU\n", phases.wallMs, phases.cpuMs);
    std::printf("  plain write:    %6.1f ms wall, %6.1f ms CPU\n", plain.wallMs, plain.cpuMs);
    std::printf("  replacing write:%6.1f ms wall, %6.1f ms CPU\n", replaced.wallMs, replaced.cpuMs);
    std::printf(
        "  ratio to the plain write:  %5.2f wall (best times), %5.2f CPU; median of rounds %5.2f wall "
        "(goal <= 2)\n",
        phases.wallMs / plain.wallMs, phases.cpuMs / plain.cpuMs, median(ratios));
    std::printf("  ratio to the replacing write: %5.2f wall\n", phases.wallMs / replaced.wallMs);
    benchCommand(work, bytes, dir);
    commandMemory(image, dir);
    return 0;
}
