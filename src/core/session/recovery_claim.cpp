#include "core/session/recovery_claim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// No age makes a lock stale: an editor holds its lock for as long as it runs.
std::unique_ptr<QLockFile> lockFor(const QString& file) {
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

bool makePrivateFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    return QDir().mkpath(folder) &&
           QFile::setPermissions(folder,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

QString recoveryFolder(const ProgramFolder& program) {
    return QDir(program.userDataPath).filePath(QStringLiteral("recovery"));
}

Outcome<RecoveryClaim> RecoveryClaim::createIn(const QString& folder) {
    const QString file =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + kRecoveryFileSuffix);
    auto lock = lockFor(file);
    if (!makePrivateFolder(folder) || !lock->tryLock(0))
        return Failure{QStringLiteral("自動保存ファイルの場所を使えません。\r\r%1").arg(folder)};
    return RecoveryClaim(file, std::move(lock));
}

std::optional<RecoveryClaim> RecoveryClaim::takeOver(const QString& file) {
    auto lock = lockFor(file);
    // A running editor holds a native lock on its lock file, and only that
    // tells it from a dead one: the process number written in the file may
    // since belong to another program, or to this very one after a restart.
    // Removal fails while the native lock is held.
    lock->removeStaleLockFile();
    if (!lock->tryLock(0)) return std::nullopt;
    return RecoveryClaim(file, std::move(lock));
}
