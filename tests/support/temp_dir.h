#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/scoped_env.h"

// A fresh folder for one test, removed afterwards.
class TempDir {
public:
    TempDir();
    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes `bytes` to `name` inside the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

[[nodiscard]] QByteArray readAll(const QString& path);

// Every file below `root`, relative to it and sorted, so a test can see
// what appeared.
[[nodiscard]] QStringList filesUnder(const QString& root);

// Path of a fixture in tests/data.
[[nodiscard]] QString fixture(const QString& name);

// Points the process's temporary folder (TMPDIR) at a fresh folder of its own
// while it lives, so files a test leaves in "the system's temporary folder"
// never meet those of a test running beside it.
class ScopedTempRoot {
    TempDir root_;
    ScopedEnv tmpDir_{"TMPDIR", root_.path().toLocal8Bit()};
};
