#include "core/formats/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kNameAttempts = 100;

// Creates a file of a new name beside `target`. Created as rw-rw-rw-, so the
// kernel applies the user's file creation mask as for any new file; reading
// the mask through umask() would change it for every thread meanwhile.
int createBeside(const QString& target, QString& created) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
                             QString::number(QRandomGenerator::system()->generate64(), 36);
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            created = fd >= 0 ? name : QString();
            return fd;
        }
    }
    return -1;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

ReplacingFile::ReplacingFile(QString target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::open() {
    // A link is followed, as an editor saving through it would: the file it
    // points to is the one replaced.
    const QFileInfo info(target_);
    if (info.isSymLink() && info.exists()) target_ = info.canonicalFilePath();
    const int fd = createBeside(target_, temporary_);
    if (fd < 0) return fail(systemError());
    // An existing file keeps its permissions.
    struct stat existing {};
    const bool keepMode = ::stat(QFile::encodeName(target_).constData(), &existing) == 0;
    if ((keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) ||
        !file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = systemError();
        ::close(fd);
        return fail(why);
    }
    return true;
}

bool ReplacingFile::commit() {
    if (temporary_.isEmpty()) return false;
    // A clean close forgets an earlier failed write, so that is looked at first.
    if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    // A file system may report a failed write only when the file is closed.
    file_.close();
    if (file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(systemError());
    temporary_.clear();
    return true;
}

bool ReplacingFile::fail(const QString& why) {
    error_ = why;
    discard();
    return false;
}

void ReplacingFile::discard() {
    if (file_.isOpen()) file_.close();
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}
