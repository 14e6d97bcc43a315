/*
 * Finds the recovery files of editors that have stopped, claims each one so that no other editor
 * offers it too, and orders them for offering. The claims live inside the returned LeftRecovery
 * values, so every later read or removal happens while this editor holds the file's lock.
 */
#include "core/session/left_recoveries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

// A lock whose editor died before its first write guards nothing; taking it
// over and letting it go removes it.
void removeDeadLocks(const QDir& folder) {
    const QStringList locks = folder.entryList({u'*' + kRecoveryFileSuffix + kLockSuffix}, QDir::Files);
    for (const QString& lock : locks) {
        const QString file = folder.filePath(lock.chopped(kLockSuffix.size()));
        // The returned claim is dropped at once; a lock that a running editor still holds makes
        // takeOver fail and stays.
        if (!QFileInfo::exists(file)) (void)RecoveryClaim::takeOver(file);
    }
}

bool newerFirst(const LeftRecovery& a, const LeftRecovery& b) {
    // Readable headers sort before unreadable ones, and two unreadable ones compare equal;
    // stable_sort keeps those in directory order.
    if (!a.header.ok() || !b.header.ok()) return a.header.ok() && !b.header.ok();
    return a.header.value().writtenAt > b.header.value().writtenAt;
}

}  // namespace

std::vector<LeftRecovery> findLeftRecoveries(const QString& folder) {
    const QDir dir(folder);
    std::vector<LeftRecovery> left;
    for (const QString& name : dir.entryList({u'*' + kRecoveryFileSuffix}, QDir::Files)) {
        auto claim = RecoveryClaim::takeOver(dir.filePath(name));
        // A file whose lock a running editor holds is skipped.
        if (!claim) continue;
        auto header = readRecoveryHeader(claim->path());
        left.push_back({std::move(*claim), std::move(header)});
    }
    removeDeadLocks(dir);
    std::stable_sort(left.begin(), left.end(), newerFirst);
    return left;
}

QStringList foldersNeeded(const std::vector<LeftRecovery>& left) {
    QStringList folders;
    for (const LeftRecovery& one : left)
        if (one.header.ok()) folders << one.header.value().editorFolders;
    folders.removeDuplicates();
    return folders;
}

Outcome<RecoverySnapshot> readLeftRecovery(const LeftRecovery& left) {
    return readRecoveryFile(left.claim.path());
}

Status discardLeftRecovery(const LeftRecovery& left) {
    return removeRecoveryFile(left.claim.path());
}
