#pragma once

#include "core/formats/outcome.h"
#include "core/model/work.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What it takes to bring an editing session back after a crash: the work as
// it is in memory, and the editor folders its page images live in. That is
// the running editor's own folder, plus the folders of any session it was
// restored from, since the restored work still shows their images.
struct RecoverySnapshot {
    Work work;
    QStringList editorFolders;
};

// The part of a recovery file read before its work: enough to ask the
// author about it and to keep the folders its images need.
struct RecoveryHeader {
    QDateTime writtenAt;
    QStringList editorFolders;
    QString projectPath;
};

// The recovery file's bytes: a name and version, the header, the work, and a
// digest of all that, so a damaged file is refused rather than restored as
// another work. The pages travel as the package's data entry, with their
// texts beside it in UTF-8: the data entry's CP932 texts cannot hold every
// path or title the editor may have in memory. Taken by value: the pages
// are moved, not copied.
[[nodiscard]] Outcome<QByteArray> encodeRecovery(RecoverySnapshot snapshot, const QDateTime& writtenAt);
[[nodiscard]] Outcome<RecoveryHeader> decodeRecoveryHeader(const QByteArray& bytes);
[[nodiscard]] Outcome<RecoverySnapshot> decodeRecovery(const QByteArray& bytes);

// The same through a file, replaced whole (QSaveFile) so a failed write
// leaves the previous one.
[[nodiscard]] Status writeRecoveryFile(const QString& path, RecoverySnapshot snapshot,
                                       const QDateTime& writtenAt);
[[nodiscard]] Outcome<RecoveryHeader> readRecoveryHeader(const QString& path);
[[nodiscard]] Outcome<RecoverySnapshot> readRecoveryFile(const QString& path);

// Removes a recovery file; one that is not there counts as removed.
[[nodiscard]] Status removeRecoveryFile(const QString& path);
