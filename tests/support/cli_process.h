#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The real tavrel-cli binary of this build, run to its end (at most 60 s).
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline QString cliBinary() {
    return QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli");
}

inline CliRun runCli(const QStringList& args) {
    QProcess process;
    // Without a runtime folder Qt itself warns on stderr, which is not the
    // tool's output under test.
    const QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("XDG_RUNTIME_DIR")) env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.start(cliBinary(), args);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
