#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <vector>

// One file or folder of the local folder an upload publishes.
struct LocalEntry {
    QString path;  // relative to the folder, "/" between names
    bool folder = false;
    qint64 size = 0;
    QDateTime modified;  // UTC, whole seconds
};

// Everything below `folder`, each folder before what it holds, names in
// order. Hidden entries are left out (they are not for the readers), and so
// are folders reached through a symbolic link. Empty when `folder` is no
// folder.
[[nodiscard]] std::vector<LocalEntry> scanLocalTree(const QString& folder);

// A file's modification time as the sync compares it: UTC, whole seconds
// (what servers tell).
[[nodiscard]] QDateTime modifiedTime(const QFileInfo& info);
