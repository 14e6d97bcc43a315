#include "core/ftp/working_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// `skip` is the copy's own folder, in case it lies inside the source.
bool copyTree(const QString& from, const QString& to, const QString& skip) {
    if (!QDir().mkpath(to)) return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            if (entry.isSymLink() || entry.canonicalFilePath() == skip) continue;
            if (!copyTree(entry.filePath(), target, skip)) return false;
        } else if (entry.isFile()) {
            if (!QFile::copy(entry.filePath(), target)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QString> makeWorkingCopy(const QString& folder) {
    const QFileInfo source(QDir::cleanPath(folder));
    if (!source.isDir() || source.fileName().isEmpty()) return std::nullopt;
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/tavrel-upload-XXXXXX"));
    if (!place.isValid()) return std::nullopt;
    const QString copy = QDir(place.path()).filePath(source.fileName());
    if (!copyTree(source.filePath(), copy, QFileInfo(place.path()).canonicalFilePath())) return std::nullopt;
    place.setAutoRemove(false);
    return copy;
}
