#include "core/project/editor_folder.h"

#include "core/project/working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kFolderPattern = QStringLiteral("editor-XXXXXX");
const QString kFolderFilter = QStringLiteral("editor-*");
const QString kLockName = QStringLiteral("editor.lock");

// The lock of the editor folder `folder`. Only a dead process makes it
// stale, never its age: an editor may run for days.
std::unique_ptr<QLockFile> folderLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    lock->setStaleLockTime(0);
    return lock;
}

QString absoluteFolder(const QString& path) {
    return QDir::cleanPath(QDir().absoluteFilePath(path)) + u'/';
}

// Whether `keep` names `folder` or something in it.
bool isKept(const QString& folder, const QStringList& keep) {
    const QString inside = absoluteFolder(folder);
    return std::any_of(keep.begin(), keep.end(),
                       [&](const QString& path) { return absoluteFolder(path).startsWith(inside); });
}

Failure cannotWrite(const QString& why, const QString& folder) {
    return Failure{QStringLiteral("作業フォルダに書き込めません（%1）。\r\r%2").arg(why, folder)};
}

// Removes `folder` when the editor that made it no longer runs. A folder
// with no lock file yet is being made this moment, so it stays.
void removeIfStale(const QString& folder) {
    const auto lock = folderLock(folder);
    if (!QFileInfo::exists(lock->fileName()) || !lock->tryLock(0)) return;
    // Everything but the lock goes first; unlocking removes the lock file,
    // and the folder is empty then.
    QDir dir(folder);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == kLockName) continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    lock->unlock();
    QDir().rmdir(folder);
}

void removeStaleFolders(const QString& workingFolder, const QStringList& keep) {
    const auto folders = QDir(workingFolder)
                             .entryInfoList({kFolderFilter}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden |
                                                                 QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders)
        if (!isKept(folder.filePath(), keep)) removeIfStale(folder.filePath());
}

}  // namespace

Outcome<std::shared_ptr<EditorFolder>> EditorFolder::create(const QString& tempRoot,
                                                            const QStringList& keep) {
    const auto working = prepareWorkingFolder(tempRoot);
    if (!working.ok()) return Failure{working.error()};
    removeStaleFolders(working.value(), keep);

    QTemporaryDir made(working.value() + kFolderPattern);
    if (!made.isValid()) return cannotWrite(made.errorString(), working.value());
    auto lock = folderLock(made.path());
    if (!lock->tryLock(0)) return cannotWrite(QStringLiteral("ロックファイル"), made.path());
    made.setAutoRemove(false);
    return std::shared_ptr<EditorFolder>(new EditorFolder(made.path() + u'/', std::move(lock)));
}

EditorFolder::EditorFolder(QString path, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}

EditorFolder::~EditorFolder() {
    // Unlocked first: a folder without its lock file is one other editors
    // leave alone, so none of them removes it under our feet meanwhile.
    lock_->unlock();
    QDir(path_).removeRecursively();
}

Outcome<QString> EditorFolder::newSubfolder() const {
    QTemporaryDir made(path_ + QStringLiteral("open-XXXXXX"));
    if (!made.isValid()) return cannotWrite(made.errorString(), path_);
    made.setAutoRemove(false);
    return made.path() + u'/';
}
