/*
 * Keeps the working copy that an upload sends from. makeWorkingCopy makes an empty folder, named
 * like the source, inside a fresh temporary folder under the private working folder.
 * addToWorkingCopy places each file into it just before that file is sent, and removeWorkingCopy
 * deletes the temporary folder again. A file is placed as a hard link where the file system allows
 * it; otherwise it is copied by copyBytes and given the source's modification time.
 */
#include "core/ftp/working_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/ftp/failure_messages.h"
#include "core/project/working_folder.h"

namespace {

// The file's bytes into a new file, inside the kernel where it can.
bool copyBytes(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    // Only a regular file is copied. O_EXCL makes the open fail when a file already exists at
    // `to`, which is why addToWorkingCopy removes it first.
    const int out =
        ::fstat(in, &st) == 0 && S_ISREG(st.st_mode)
            ? ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
            : -1;
    off_t left = st.st_size;
    // copy_file_range may copy fewer bytes than asked, so it runs until st_size bytes are done. A
    // zero return, such as when the file shrank meanwhile, ends the loop with bytes left.
    while (out >= 0 && left > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
        if (n <= 0) break;
        left -= n;
    }
    const bool copied = out >= 0 && left == 0 && ::close(out) == 0;
    if (out >= 0 && !copied) ::close(out);
    ::close(in);
    // Where the kernel cannot copy between the two, Qt copies.
    if (!copied && out >= 0) return QFile::remove(to) && QFile::copy(from, to);
    return copied;
}

bool copyKeepingTime(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (!source.isFile() || !copyBytes(from, to)) return false;
    QFile copy(to);
    return copy.open(QIODevice::ReadWrite) &&
           copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
}

}  // namespace

Outcome<QString> makeWorkingCopy(const QString& folder) {
    // cleanPath drops a trailing separator, so "/x/Book/" still yields the name Book; the root has
    // no name and is refused.
    const QFileInfo source(QDir::cleanPath(folder));
    const QString noCopy = QStringLiteral("作業用フォルダを作れません: %1");
    if (!source.isDir() || source.fileName().isEmpty())
        return Failure{
            transferFailure(TransferFailure::Kind::LocalFile, QDir::toNativeSeparators(folder)).message};
    const Outcome<QString> privateFolder = prepareWorkingFolder();
    if (!privateFolder.ok()) return Failure{privateFolder.error()};
    QTemporaryDir place(privateFolder.value() + QStringLiteral("tavrel-upload-XXXXXX"));
    if (!place.isValid()) return Failure{noCopy.arg(QDir::toNativeSeparators(place.path()))};
    const QString copy = QDir(place.path()).filePath(source.fileName());
    if (!QDir().mkpath(copy)) return Failure{noCopy.arg(QDir::toNativeSeparators(copy))};
    // Without this, the temporary folder would be deleted when `place` goes out of scope, taking
    // the copy with it.
    place.setAutoRemove(false);
    return copy;
}

Status addToWorkingCopy(const QString& folder, const QString& copy, const QString& file) {
    const QString from = QDir(folder).filePath(file);
    const QString to = QDir(copy).filePath(file);
    // A file placed before (and sent since) is placed anew.
    QFile::remove(to);
    const bool placed =
        QFileInfo(from).isFile() && QDir().mkpath(QFileInfo(to).path()) &&
        (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
         copyKeepingTime(from, to));
    if (!placed) return Failure{transferFailure(TransferFailure::Kind::LocalFile, file).message};
    return succeeded();
}

void removeWorkingCopy(const QString& copy) {
    // The copy sits directly inside its temporary folder, so removing the parent
    // (.../tavrel-upload-XXXXXX for .../tavrel-upload-XXXXXX/Book) removes both.
    if (!copy.isEmpty()) QDir(QFileInfo(copy).path()).removeRecursively();
}
