/*
 * Walks a local folder depth-first into one flat list of relative entries, each folder followed at
 * once by its contents. Times are cut to whole UTC seconds so they compare with what servers
 * report.
 */
#include "core/ftp/local_tree.h"

#include <QDir>

namespace {

void addFolder(const QDir& dir, const QString& prefix, std::vector<LocalEntry>& entries) {
    const QFileInfoList infos =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& info : infos) {
        // Folders reached by a link are skipped, which keeps a link loop from recursing forever;
        // linked files are still listed.
        if (info.isDir() && info.isSymLink()) continue;
        entries.push_back(
            {prefix + info.fileName(), info.isDir(), info.isDir() ? 0 : info.size(), modifiedTime(info)});
        if (info.isDir())
            addFolder(QDir(info.filePath()), prefix + info.fileName() + QLatin1Char('/'), entries);
    }
}

}  // namespace

QDateTime modifiedTime(const QFileInfo& info) {
    // The round trip through seconds since the epoch drops the milliseconds.
    return QDateTime::fromSecsSinceEpoch(info.lastModified().toSecsSinceEpoch(), Qt::UTC);
}

std::vector<LocalEntry> scanLocalTree(const QString& folder) {
    std::vector<LocalEntry> entries;
    if (QFileInfo(folder).isDir()) addFolder(QDir(folder), QString(), entries);
    return entries;
}
