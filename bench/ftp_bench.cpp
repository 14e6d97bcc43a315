// Upload speed of the transfer run against curl's command line, both on a
// loopback FTP server (pyftpdlib) over one control connection:
//   1. 100 files of 1 MB in 3 nested folders (goal: run / curl <= 1.1)
//   2. many small files: time per file (goal: <= 1.5 ms)
//   3. stalls: any single command of a long run taking 1 s or more (goal: none)
// Usage: ftp_bench [repetitions] [small-files] [stall-files]

#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_run.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-pw");

struct RunTimes {
    double totalMs = 0;   // start() to the verdict, working copy included
    double uploadMs = 0;  // connect and commands only
    double worstCommandMs = 0;
    int commandsOver100Ms = 0;
    int stalls = 0;  // commands of 1 s or more
    bool ok = false;
};

void writeFiles(const QString& folder, int count, qint64 size, const QString& prefix) {
    QDir().mkpath(folder);
    QByteArray bytes(size, '\0');
    for (int i = 0; i < count; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        QFile f(
            QDir(folder).filePath(QStringLiteral("%1%2.bin").arg(prefix).arg(i, 4, 10, QLatin1Char('0'))));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

// The transfer run as the window drives it, in slices; `sliceMs` 1 also
// times every command on its own.
RunTimes runTransfer(const FtpTestServer& server, const QString& folder, int sliceMs, bool passive) {
    FtpSettings settings;
    settings.passive = passive;
    TransferRun run(settings, {server.address(), folder, kUser, kPassword, true}, [](const QString&) {});
    RunTimes t;
    QElapsedTimer total;
    total.start();
    run.start();
    QElapsedTimer upload;
    upload.start();
    QElapsedTimer command;
    command.start();
    int lastValue = 0;
    while (!run.step(sliceMs)) {
        if (run.progressValue() == lastValue) continue;
        const double ms = static_cast<double>(command.nsecsElapsed()) / 1e6;
        t.worstCommandMs = std::max(t.worstCommandMs, ms);
        if (ms >= 100) ++t.commandsOver100Ms;
        if (ms >= 1000) ++t.stalls;
        lastValue = run.progressValue();
        command.restart();
    }
    t.uploadMs = static_cast<double>(upload.nsecsElapsed()) / 1e6;
    t.totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    t.ok = run.completed();
    QDir(QFileInfo(run.sendFolder()).path()).removeRecursively();
    return t;
}

// curl's command line uploading every file of `folder` in one invocation
// (one connection), creating the remote folders as it goes.
double runCurl(const FtpTestServer& server, const QString& folder, const QString& remoteRoot, bool passive,
               bool* ok) {
    TempDir configDir;
    QFile config(configDir.file("curl.cfg"));
    if (!config.open(QIODevice::WriteOnly)) return -1;
    config.write(QStringLiteral("user = \"%1:%2\"\nftp-create-dirs\nsilent\nshow-error\n")
                     .arg(kUser, kPassword)
                     .toUtf8());
    if (!passive) config.write("ftp-port = \"-\"\n");
    const QDir base(folder);
    for (const auto& [path, bytes] : fileTree(folder)) {
        config.write(QStringLiteral("upload-file = \"%1\"\nurl = \"ftp://%2/%3/%4\"\n")
                         .arg(base.filePath(path), server.address(), remoteRoot, path)
                         .toUtf8());
    }
    config.close();
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-K"), config.fileName()});
    curl.waitForFinished(600000);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    *ok = curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    if (!*ok) std::fprintf(stderr, "curl: %s\n", curl.readAllStandardError().constData());
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void clearFolder(const QString& path) {
    QDir dir(path);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QFileInfo(dir.filePath(entry)).isDir() ? (void)QDir(dir.filePath(entry)).removeRecursively()
                                               : (void)QFile::remove(dir.filePath(entry));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int smallFiles = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const int stallFiles = argc > 3 ? std::max(1, atoi(argv[3])) : 3000;

    TempDir serverRoot;
    TempDir local;
    FtpTestServer server({{kUser, kPassword, serverRoot.path()}});
    if (!server.running()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.failure()));
        return 1;
    }

    // 1. 100 files of 1 MB in 3 nested folders, in both transfer modes.
    const QString big = local.file("big");
    writeFiles(big + "/a", 34, 1 << 20, "a");
    writeFiles(big + "/a/b", 33, 1 << 20, "b");
    writeFiles(big + "/a/b/c", 33, 1 << 20, "c");
    bool allOk = true;
    for (const bool passive : {true, false}) {
        std::vector<double> runTotal, runUpload, curlTimes;
        for (int i = 0; i < repetitions; ++i) {
            clearFolder(serverRoot.path());
            const RunTimes t = runTransfer(server, big, 15, passive);
            allOk = allOk && t.ok && fileTree(serverRoot.file("big")) == fileTree(big);
            runTotal.push_back(t.totalMs);
            runUpload.push_back(t.uploadMs);
            clearFolder(serverRoot.path());
            bool ok = false;
            curlTimes.push_back(runCurl(server, big, QStringLiteral("big"), passive, &ok));
            allOk = allOk && ok && fileTree(serverRoot.file("big")) == fileTree(big);
        }
        const double curlMedian = median(curlTimes);
        std::printf("100 x 1 MB in 3 nested folders, %s mode, median of %d (ms):\n",
                    passive ? "passive" : "active", repetitions);
        std::printf("  transfer run, upload      %8.1f   ratio to curl %.2f (goal <= 1.1)\n",
                    median(runUpload), median(runUpload) / curlMedian);
        std::printf("  transfer run, with copy   %8.1f   ratio to curl %.2f\n", median(runTotal),
                    median(runTotal) / curlMedian);
        std::printf("  curl command line         %8.1f\n", curlMedian);
    }

    // 2. Small files: the cost of one command on loopback.
    clearFolder(serverRoot.path());
    const QString small = local.file("small");
    writeFiles(small, smallFiles, 1024, "s");
    const RunTimes s = runTransfer(server, small, 15, true);
    allOk = allOk && s.ok;
    clearFolder(serverRoot.path());
    bool curlOk = false;
    const double curlSmall = runCurl(server, small, QStringLiteral("small"), true, &curlOk);
    allOk = allOk && curlOk;
    std::printf(
        "%d files of 1 KB, passive: transfer run %.3f ms per file (goal <= 1.5), curl %.3f ms per file\n",
        smallFiles, s.uploadMs / smallFiles, curlSmall / smallFiles);

    // 3. Stalls: every command timed on its own.
    clearFolder(serverRoot.path());
    const QString many = local.file("many");
    writeFiles(many, stallFiles, 256, "m");
    const RunTimes m = runTransfer(server, many, 1, true);
    allOk = allOk && m.ok;
    std::printf(
        "%d small files, passive, each command timed: worst %.1f ms, %d over 100 ms, %d of 1 s or more (goal "
        "0)\n",
        stallFiles, m.worstCommandMs, m.commandsOver100Ms, m.stalls);
    std::printf("all uploads complete and identical: %s\n", allOk ? "yes" : "NO");
    return allOk ? 0 : 1;
}
