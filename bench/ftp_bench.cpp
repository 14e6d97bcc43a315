// Publishing speed of the transfer run against the command-line tools, all
// on loopback servers the bench starts itself:
//   1. FTP, first upload of 100 files of 1 MB in 3 nested folders, against
//      `curl -T` of the same files over one connection (goal: run / curl <= 1.1)
//      and of 1000 files of 1 KB: the cost of a file beyond its bytes
//   2. FTP, the repeat upload of an unchanged export of 300 pages (pictures,
//      property file, side file, page, viewer files), against
//      `lftp -e "mirror -R ..."` on the same tree (goal: run / lftp <= 1.2);
//      skipped when lftp is not installed
//   3. SFTP, the first upload of 1. against `sftp -b` putting the same tree,
//      and the repeat upload of 2. (Debian's sshd, a key of the bench's own)
// Each run also reports its longest single step: how long a window driving
// it from a timer would go without repainting.
// Usage: ftp_bench [repetitions] [small-files]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_run.h"
#include "support/ftp_server.h"
#include "support/scoped_env.h"
#include "support/sshd_server.h"
#include "support/temp_dir.h"

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-pw");
// The window's timer slice.
constexpr int kSliceMs = 15;

struct RunTimes {
    double totalMs = 0;  // start() to the verdict, working copy included
    double longestStepMs = 0;
    bool ok = false;
};

void writeFiles(const QString& folder, int count, qint64 size, const QString& prefix, const QString& suffix) {
    QDir().mkpath(folder);
    QByteArray bytes(size, '\0');
    for (int i = 1; i <= count; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        QFile f(QDir(folder).filePath(
            QStringLiteral("%1%2%3").arg(prefix).arg(i, 4, 10, QLatin1Char('0')).arg(suffix)));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

// An export of `pages` pages as the viewer folder holds it.
void writeExport(const QString& folder, int pages) {
    writeFiles(folder + "/images/phases", pages, 40 << 10, QStringLiteral("_C_"), QStringLiteral(".jpg"));
    writeFiles(folder, 1, 300 << 10, QStringLiteral("0611044516-"), QStringLiteral(".prop"));
    writeFiles(folder, 1, 200 << 10, QStringLiteral("0611044516-"), QStringLiteral(".phases.json"));
    writeFiles(folder, 1, 2 << 10, QStringLiteral("index-"), QStringLiteral(".html"));
    writeFiles(folder, 3, 30 << 10, QStringLiteral("lumaplay-"), QStringLiteral(".js"));
}

// The transfer run as the window drives it, in slices.
RunTimes runTransfer(const PublishTarget& target, const QString& folder) {
    FtpSettings settings;
    TransferRun run(settings, {target, folder}, [](const QString&) {});
    RunTimes t;
    QElapsedTimer total;
    total.start();
    run.start();
    QElapsedTimer step;
    for (;;) {
        step.start();
        const bool done = run.step(kSliceMs);
        t.longestStepMs = std::max(t.longestStepMs, static_cast<double>(step.nsecsElapsed()) / 1e6);
        if (done) break;
    }
    t.totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    t.ok = run.completed();
    if (!t.ok)
        std::fprintf(stderr, "run: %s\n", qPrintable(run.failure().message + " " + run.failure().detail));
    return t;
}

double timeProcess(const QString& program, const QStringList& args, bool* ok) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    p.waitForFinished(600000);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok) std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return ms;
}

// curl's command line uploading every file of `folder` in one invocation
// (one connection), creating the remote folders as it goes.
double runCurl(const FtpTestServer& server, const QString& folder, const QString& remoteRoot, bool* ok) {
    TempDir configDir;
    QFile config(configDir.file("curl.cfg"));
    if (!config.open(QIODevice::WriteOnly)) return -1;
    config.write(QStringLiteral("user = \"%1:%2\"\nftp-create-dirs\nsilent\nshow-error\n")
                     .arg(kUser, kPassword)
                     .toUtf8());
    const QDir base(folder);
    for (const auto& [path, bytes] : fileTree(folder))
        config.write(QStringLiteral("upload-file = \"%1\"\nurl = \"ftp://%2/%3/%4\"\n")
                         .arg(base.filePath(path), server.address(), remoteRoot, path)
                         .toUtf8());
    config.close();
    return timeProcess(QStringLiteral("curl"), {QStringLiteral("-K"), config.fileName()}, ok);
}

double runLftpMirror(const FtpTestServer& server, const QString& folder, const QString& remoteRoot,
                     bool* ok) {
    const QString script =
        QStringLiteral("set ftp:passive-mode on; mirror -R --no-perms %1 %2; quit").arg(folder, remoteRoot);
    return timeProcess(
        QStringLiteral("lftp"),
        {QStringLiteral("-u"), kUser + QLatin1Char(',') + kPassword, QStringLiteral("-p"),
         QString::number(server.port()), QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")},
        ok);
}

double runSftpBatch(const SshTestServer& server, const SshKeyPair& key, const QString& folder,
                    const QString& remoteParent, bool* ok) {
    TempDir batchDir;
    QFile batch(batchDir.file("batch"));
    if (!batch.open(QIODevice::WriteOnly)) return -1;
    batch.write(QStringLiteral("put -r %1 %2\n").arg(folder, remoteParent).toUtf8());
    batch.close();
    return timeProcess(QStringLiteral("sftp"),
                       {QStringLiteral("-b"), batch.fileName(), QStringLiteral("-i"), key.privateKey,
                        QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                        QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                        QStringLiteral("-o"), QStringLiteral("LogLevel=ERROR"), QStringLiteral("-P"),
                        QString::number(server.port()), SshTestServer::user() + QStringLiteral("@127.0.0.1")},
                       ok);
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

double best(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Times of the run, and of the tool it is compared with, over the repetitions.
struct Series {
    std::vector<double> run;
    std::vector<double> steps;  // the longest step of each run
    std::vector<double> anchor;
    bool ok = true;

    void add(const RunTimes& t) {
        run.push_back(t.totalMs);
        steps.push_back(t.longestStepMs);
        ok = ok && t.ok;
    }
};

// First uploads of `folder` into the emptied `serverRoot`, by the run and by
// `anchor` (which answers whether it succeeded) in turns, each checked
// against the local tree.
Series firstUploads(const PublishTarget& target, const QString& folder, const QString& serverRoot,
                    int repetitions, const std::function<double(bool*)>& anchor) {
    Series s;
    const QString arrived = QDir(serverRoot).filePath(QFileInfo(folder).fileName());
    for (int i = 0; i < repetitions; ++i) {
        clearFolder(serverRoot);
        s.add(runTransfer(target, folder));
        s.ok = s.ok && fileTree(arrived) == fileTree(folder);
        clearFolder(serverRoot);
        bool ok = false;
        s.anchor.push_back(anchor(&ok));
        s.ok = s.ok && ok && fileTree(arrived) == fileTree(folder);
    }
    return s;
}

// Medians, and best times: the command-line tools now and then wait a whole
// second at a data connection (libcurl's own pause, which the run's pump
// avoids), which makes their medians wander.
void report(const char* what, const Series& s, const char* anchorName, double goal) {
    std::printf("%s, %zu runs each (ms):\n", what, s.run.size());
    std::printf("  transfer run    median %8.1f  best %8.1f  longest step %.1f\n", median(s.run), best(s.run),
                median(s.steps));
    std::printf("  %-14s  median %8.1f  best %8.1f\n", anchorName, median(s.anchor), best(s.anchor));
    std::printf("  ratio: medians %.2f, best %.2f (goal <= %.1f)\n", median(s.run) / median(s.anchor),
                best(s.run) / best(s.anchor), goal);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int smallFiles = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    ScopedTempRoot tempRoot;
    TempDir serverRoot;
    TempDir local;
    FtpTestServer server({{kUser, kPassword, serverRoot.path()}});
    if (!server.running()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.failure()));
        return 1;
    }
    PublishTarget ftp;
    ftp.host = QStringLiteral("127.0.0.1");
    ftp.port = server.port();
    ftp.userName = kUser;
    ftp.password = kPassword;
    bool allOk = true;

    // 1. The first upload of 100 files of 1 MB.
    const QString big = local.file("big");
    writeFiles(big + "/a", 34, 1 << 20, QStringLiteral("a"), QStringLiteral(".bin"));
    writeFiles(big + "/a/b", 33, 1 << 20, QStringLiteral("b"), QStringLiteral(".bin"));
    writeFiles(big + "/a/b/c", 33, 1 << 20, QStringLiteral("c"), QStringLiteral(".bin"));
    const Series ftpFirst = firstUploads(ftp, big, serverRoot.path(), repetitions, [&](bool* ok) {
        return runCurl(server, big, QStringLiteral("big"), ok);
    });
    allOk = allOk && ftpFirst.ok;
    report("FTP, first upload of 100 x 1 MB in 3 nested folders", ftpFirst, "curl -T", 1.1);

    // Many small files: what each file costs beyond its bytes (its upload
    // and its rename, against curl's upload).
    const QString small = local.file("small");
    writeFiles(small, smallFiles, 1 << 10, QStringLiteral("s"), QStringLiteral(".bin"));
    const Series smallFirst =
        firstUploads(ftp, small, serverRoot.path(), std::min(repetitions, 3),
                     [&](bool* ok) { return runCurl(server, small, QStringLiteral("small"), ok); });
    allOk = allOk && smallFirst.ok;
    std::printf(
        "FTP, first upload of %d files of 1 KB: run %.2f ms a file (best %.2f), curl %.2f (best %.2f); "
        "longest step %.1f ms\n",
        smallFiles, median(smallFirst.run) / smallFiles, best(smallFirst.run) / smallFiles,
        median(smallFirst.anchor) / smallFiles, best(smallFirst.anchor) / smallFiles,
        median(smallFirst.steps));

    // 2. The repeat upload of an unchanged export of 300 pages.
    const QString comic = local.file("comic");
    writeExport(comic, 300);
    const bool haveLftp = !QStandardPaths::findExecutable(QStringLiteral("lftp")).isEmpty();
    {
        clearFolder(serverRoot.path());
        allOk = runTransfer(ftp, comic).ok && allOk;
        bool ok = true;
        if (haveLftp) {
            runLftpMirror(server, comic, QStringLiteral("mirrored"), &ok);
            allOk = allOk && ok;
        }
        Series repeat;
        for (int i = 0; i < repetitions; ++i) {
            repeat.add(runTransfer(ftp, comic));
            if (haveLftp)
                repeat.anchor.push_back(runLftpMirror(server, comic, QStringLiteral("mirrored"), &ok));
            allOk = allOk && ok;
        }
        allOk = allOk && repeat.ok && fileTree(serverRoot.file("comic")) == fileTree(comic);
        if (haveLftp)
            report("FTP, repeat upload of an unchanged 300-page export", repeat, "lftp mirror -R", 1.2);
        else
            std::printf(
                "FTP, repeat upload of an unchanged 300-page export: run %.1f ms; lftp not installed, "
                "no comparison\n",
                median(repeat.run));
    }

    // 3. SFTP: the same first upload and repeat.
    SshTestServer sshd;
    TempDir sshHome;
    const ScopedEnv homeEnv("HOME", QFile::encodeName(sshHome.path()));
    const ScopedEnv noAgent("SSH_AUTH_SOCK");
    const SshKeyPair key = makeSshKeyPair(sshHome.path(), QStringLiteral("id_bench"));
    if (!sshd.running() || key.privateKey.isEmpty()) {
        std::printf("SFTP: no test sshd (%s); skipped\n", qPrintable(sshd.failure()));
    } else {
        sshd.authorize(key);
        PublishTarget sftp = sshd.loginTarget(key, serverRoot.path());
        sftp.acceptedHostKey = sshd.hostKeyFingerprint();
        const Series sftpFirst = firstUploads(sftp, big, serverRoot.path(), repetitions, [&](bool* ok) {
            return runSftpBatch(sshd, key, big, serverRoot.path(), ok);
        });
        allOk = allOk && sftpFirst.ok;
        report("SFTP, first upload of 100 x 1 MB in 3 nested folders", sftpFirst, "sftp -b put -r", 1.1);
        clearFolder(serverRoot.path());
        allOk = runTransfer(sftp, comic).ok && allOk;
        Series repeat;
        for (int i = 0; i < repetitions; ++i) repeat.add(runTransfer(sftp, comic));
        allOk = allOk && repeat.ok;
        std::printf(
            "SFTP, repeat upload of an unchanged 300-page export: run %.1f ms, longest step %.1f ms\n",
            median(repeat.run), median(repeat.steps));
    }
    std::printf("all uploads complete and identical: %s\n", allOk ? "yes" : "NO");
    return allOk ? 0 : 1;
}
