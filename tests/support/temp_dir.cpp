/*
 * Backs the test folder helpers: TempDir's folder is a QTemporaryDir under the system's temporary
 * path, and the free functions read, list and locate files for assertions.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TempDir::TempDir() : dir_(QDir::tempPath() + "/tavrel-test-XXXXXX") {}

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    // Parent folders in a name such as "a/b.txt" are made first; if the file cannot be opened, the
    // path is still returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QString fixture(const QString& name) { return QStringLiteral(TAVREL_TEST_DATA_DIR "/") + name; }
