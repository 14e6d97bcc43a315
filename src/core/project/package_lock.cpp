/*
 * Holds at most one lock file. Its name comes from a SHA-256 of the canonical package path, so
 * different paths to one existing package give the same lock name.
 */
#include "core/project/package_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

QString lockFileName(const QString& canonicalPath) {
    const QByteArray hash = QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("package-%1.lock").arg(QString::fromLatin1(hash.toHex()));
}

}  // namespace

PackageLock::PackageLock() = default;
PackageLock::~PackageLock() = default;

bool PackageLock::take(const QString& package, const QString& lockFolder) {
    const QString canonical = QFileInfo(package).canonicalFilePath();
    // Taking the package already held again keeps its lock.
    if (lock_ && canonical == package_) return true;
    lock_.reset();
    package_.clear();
    if (canonical.isEmpty() || lockFolder.isEmpty() || !QDir().mkpath(lockFolder)) return true;

    auto lock = std::make_unique<QLockFile>(QDir(lockFolder).filePath(lockFileName(canonical)));
    // Only a dead editor's lock is stale, whatever its age.
    lock->setStaleLockTime(0);
    // Only LockFailedError means another running editor holds the lock. Any other error counts as
    // no lock file made, so the answer is true with nothing held.
    if (!lock->tryLock(0)) return lock->error() != QLockFile::LockFailedError;
    lock_ = std::move(lock);
    package_ = canonical;
    return true;
}
