#pragma once

#include <QFile>
#include <QString>

// A large output written beside its target and renamed over it when
// complete, so a failure, a crash or a kill leaves the old file or the new
// one, never a mix. Unlike QSaveFile it does not wait for the disk before the
// rename: writing a package or a phase file would otherwise be bound by the
// disk, not by the copy. The file system still commits the new contents
// before the rename that replaces an older file, so a power cut leaves one of
// the two versions; only the newest save may be lost, never the older one.
// Small settings files keep QSaveFile, where the wait costs nothing.
class ReplacingFile {
public:
    explicit ReplacingFile(QString target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside the target, with the target's
    // permissions when it exists, else the usual ones for a new file.
    [[nodiscard]] bool open();
    // The device to write into; a plain file, so kernel copies reach it.
    [[nodiscard]] QFile& device() { return file_; }
    // Writes out what is buffered and renames the file over the target;
    // on failure the temporary file is removed and the target is untouched.
    [[nodiscard]] bool commit();
    // Why the last step failed.
    [[nodiscard]] QString errorString() const { return error_.isEmpty() ? file_.errorString() : error_; }

private:
    // Keeps `why`, removes the temporary file and answers false.
    bool fail(const QString& why);
    void discard();

    QString target_;
    QString temporary_;
    QFile file_;
    QString error_;
};
