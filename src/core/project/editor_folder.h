#pragma once

#include "core/formats/outcome.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// One running editor's private folder inside the working folder, so two
// editors never unpack into or clean each other's files. It holds a lock
// file that tells other editors this one still runs; the object's end (a
// clean exit) removes the folder with everything in it.
class EditorFolder {
public:
    // Makes a new folder (mode 0700) in the working folder of `tempRoot`
    // (empty = the system's temporary folder), after removing the folders of
    // editors that no longer run, but for those that hold a path of `keep`.
    [[nodiscard]] static Outcome<std::shared_ptr<EditorFolder>> create(
        const QString& tempRoot = QString(), const QStringList& keep = QStringList());
    ~EditorFolder();
    EditorFolder(const EditorFolder&) = delete;
    EditorFolder& operator=(const EditorFolder&) = delete;

    // The folder, with a trailing separator.
    [[nodiscard]] const QString& path() const { return path_; }
    // A new empty folder inside it, with a trailing separator, for one
    // package's entries: what earlier opens unpacked stays where it is.
    [[nodiscard]] Outcome<QString> newSubfolder() const;

private:
    EditorFolder(QString path, std::unique_ptr<QLockFile> lock);

    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
