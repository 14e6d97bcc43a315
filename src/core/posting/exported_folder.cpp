/*
 * Checks a folder's contents against what an export leaves, taking the folder's last path element,
 * after cleaning, as the name of the expected property file.
 */
#include "core/posting/exported_folder.h"

#include <QDir>
#include <QFileInfo>

bool isExportedFolder(const QString& folder) {
    const QDir dir(folder);
    // cleanPath drops a trailing slash, so "out/work/" still gives "work"; a root path gives an
    // empty name and fails the check.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    auto isFile = [&dir](const QString& entry) { return QFileInfo(dir.filePath(entry)).isFile(); };
    return !name.isEmpty() && isFile(QStringLiteral("index.html")) && isFile(QStringLiteral("lumaplay.js")) &&
           QFileInfo(dir.filePath(QStringLiteral("images"))).isDir() &&
           isFile(name + QStringLiteral(".prop"));
}
