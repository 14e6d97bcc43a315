#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Tells other editors which package is this one's project: a lock file in
// the per-user data folder, named from a hash of the package's canonical
// path, held from an open or save until another package takes its place or
// the editor ends. It only warns: an editor may still open a locked package.
class PackageLock {
public:
    PackageLock();
    ~PackageLock();
    PackageLock(const PackageLock&) = delete;
    PackageLock& operator=(const PackageLock&) = delete;

    // Holds the lock of `package` in `lockFolder` (created when missing)
    // instead of the one held so far. False when another running editor
    // holds it; this one then holds none. With no `lockFolder`, or where no
    // lock file can be made, nothing is held and the answer is true.
    [[nodiscard]] bool take(const QString& package, const QString& lockFolder);

private:
    QString package_;  // canonical path of the package held, if any
    std::unique_ptr<QLockFile> lock_;
};
