/*
 * Makes or reuses the per-user working folder under the temporary root and checks it before
 * handing back its path with a trailing slash. Every refusal comes from refused, which names the
 * reason and the folder's path.
 */
#include "core/project/working_folder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The reason goes in brackets after the fixed text, and the path follows after two carriage
// returns.
Failure refused(const QString& why, const QString& path) {
    return Failure{QStringLiteral("作業フォルダを使えません（%1）。\r\r%2").arg(why, path)};
}

}  // namespace

QString systemTempFolder() {
    return QDir::tempPath();
}

Outcome<QString> prepareWorkingFolder(const QString& tempRoot) {
    const QString root = tempRoot.isEmpty() ? systemTempFolder() : tempRoot;
    if (root.isEmpty()) return Failure{QStringLiteral("一時フォルダがありません。")};
    // The user id in the name gives each user sharing one temporary root a folder of their own.
    const QString path = QDir(root).filePath(QStringLiteral("_Ovrint-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(path);

    // An existing entry (EEXIST) is no error here; the checks below decide whether it can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return refused(QString::fromLocal8Bit(std::strerror(errno)), path);
    struct stat st {};
    // lstat and not stat, so a symbolic link is seen as itself rather than as what it points to.
    if (::lstat(native.constData(), &st) != 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)), path);
    if (S_ISLNK(st.st_mode)) return refused(QStringLiteral("シンボリックリンクです"), path);
    if (!S_ISDIR(st.st_mode)) return refused(QStringLiteral("フォルダではありません"), path);
    if (st.st_uid != ::getuid()) return refused(QStringLiteral("別のユーザーのフォルダです"), path);
    // A folder we own but left open to others is closed again.
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)), path);
    return path + QLatin1Char('/');
}
