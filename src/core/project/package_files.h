#pragma once

#include "core/formats/outcome.h"

#include <QString>
#include <QStringList>

// Packs `sources` into the package file `package`: source 0 is the data
// entry file (stored under its file name), source i the image of page i
// (stored as "_C_" + i in three digits or more + ".jpg"). The package is
// written beside its target and renamed over it at the end, so a failure
// leaves any earlier package as it was. A missing image stops everything
// before a byte is written, with a message naming the page and the file.
[[nodiscard]] Status packFiles(const QString& package, const QStringList& sources);

// Unpacks every entry of `package` into the existing folder `destination`.
// A package with a bad header, name or length is refused before anything is
// written.
[[nodiscard]] Status unpackFiles(const QString& package, const QString& destination);
