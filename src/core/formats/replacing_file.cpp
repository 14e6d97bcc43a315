#include "core/formats/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A new file gets what the user's file creation mask leaves of rw-rw-rw-.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    QByteArray pattern = QFile::encodeName(QFileInfo(target_).absolutePath() + QStringLiteral("/.") +
                                           QFileInfo(target_).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error_ = systemError();
        return false;
    }
    temporary_ = QFile::decodeName(pattern);
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(target_).constData(), &existing) == 0
                            ? existing.st_mode & 07777
                            : newFileMode();
    if (::fchmod(fd, mode) != 0 || !file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        error_ = systemError();
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

bool ReplacingFile::commit() {
    if (temporary_.isEmpty()) return false;
    if (!file_.flush() || file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        discard();
        return false;
    }
    file_.close();
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        error_ = systemError();
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void ReplacingFile::discard() {
    if (file_.isOpen()) file_.close();
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}
