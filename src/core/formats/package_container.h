#pragma once

#include "core/formats/outcome.h"

#include <QIODevice>
#include <QString>

#include <vector>

// The project package: a text header naming the entries (a count line, then
// one name a line, CR LF), a table of 32-bit entry lengths, then the entries'
// bytes in the same order.

inline constexpr int kMaxPackageEntries = 255;
// Longer names cannot be file names anywhere the package is unpacked: the
// limit holds for the name in the package (CP932) and for the name of the
// unpacked file (UTF-8, where a half-width katakana takes three bytes).
inline constexpr qsizetype kMaxEntryNameBytes = 255;

// Entry 0 of every package.
inline const QString kDataEntryName = QStringLiteral("QXInf.dat");

// The entry name of page `number` (from 1): "_C_001.jpg", ..., "_C_1000.jpg".
[[nodiscard]] QString pageImageEntryName(int number);

// A name that is a file name and nothing more: no separator, no drive, not
// "." or "..", no NUL or other control character, and short enough for a
// file system.
[[nodiscard]] bool isPlainEntryName(const QString& name);

// One entry to be written: its name and the file holding its bytes.
struct PackageSource {
    QString name;
    QString path;
};

// Streams a package to `out`, copying each source file in pieces. Fails with
// the system's description when a source cannot be read, or when a source
// changes its length while it is copied.
[[nodiscard]] Status writePackage(QIODevice& out, const std::vector<PackageSource>& sources);

// An entry of a package being read: where its bytes lie in the file.
struct PackageEntry {
    QString name;
    qint64 offset = 0;
    qint64 length = 0;
};

// Reads and checks the header and the length table: a count of 1 to 255,
// plain and distinct names, lengths that the file holds. Nothing larger than
// the file itself is allocated.
[[nodiscard]] Outcome<std::vector<PackageEntry>> readPackageIndex(QIODevice& in);

// The entry named `name` (compared as a file system without case would).
[[nodiscard]] const PackageEntry* findPackageEntry(const std::vector<PackageEntry>& entries,
                                                   const QString& name);

// The bytes of one entry.
[[nodiscard]] Outcome<QByteArray> readPackageEntry(QIODevice& in, const PackageEntry& entry);

// Writes every entry that has bytes into `folder` as a file of its name; a
// file that could not be written whole is removed. Entries of length 0 produce no file.
[[nodiscard]] Status extractPackageEntries(QIODevice& in, const std::vector<PackageEntry>& entries,
                                           const QString& folder);
