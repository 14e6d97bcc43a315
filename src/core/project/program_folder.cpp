/*
 * Chooses between the executable's folder and a per-user data folder, checking whether the former
 * is writable on each call.
 */
#include "core/project/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramFolder ProgramFolder::current() {
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tavrel")};
}

QString ProgramFolder::fileForWriting(const QString& name) const {
    if (QFileInfo(path).isWritable()) return QDir(path).filePath(name);
    // The per-user folder is created before its path is handed out for writing.
    QDir().mkpath(userDataPath);
    return QDir(userDataPath).filePath(name);
}

QString ProgramFolder::shippedFile(const QString& relative) const { return QDir(path).filePath(relative); }
