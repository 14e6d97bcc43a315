#pragma once

#include <QString>

#include "core/formats/outcome.h"

// An upload sends from a working copy, so the folder it publishes may change
// meanwhile: the copy is a fresh folder inside the private working folder,
// under the published folder's own name, filled file by file just before
// each file is sent (only what is sent is copied).

// Makes the (empty) working copy for `folder` and returns its path.
[[nodiscard]] Outcome<QString> makeWorkingCopy(const QString& folder);

// Puts `file` (a path relative to `folder`, "/" between names) into the
// copy, keeping its modification time. On the same file system it is a
// second link to the file, which costs nothing and stays what it was when
// the folder's files are replaced (as an export replaces them); a file
// changed in place changes in the copy too, which the caller sees in its
// size or time. The failure says which file could not be read.
[[nodiscard]] Status addToWorkingCopy(const QString& folder, const QString& copy, const QString& file);

// Removes a copy `makeWorkingCopy` made, with the folder made for it.
void removeWorkingCopy(const QString& copy);
