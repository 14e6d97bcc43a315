#pragma once

#include <QString>

#include "core/directions/effect_folder.h"
#include "core/formats/data_entry.h"
#include "core/formats/outcome.h"

// What the phases and export commands share: reading the work they act on
// and the effects it refers to.

// A work JSON (by its ".json" ending) or a project package. A package's
// images are unpacked into `unpackFolder`, so the pages name real files.
[[nodiscard]] Outcome<WorkData> readCliWork(const QString& path, const QString& unpackFolder);

// The effects of `folder`, or of the program folder's effect folder as
// Tavrel.ini names it when `folder` is empty. Icons resolve as the program
// resolves them.
[[nodiscard]] Outcome<EffectFolderLoad> loadCliEffects(const QString& folder);

// The value after `option` in `args`, removing both; empty when absent.
// `missing` is set when the option is the last word.
[[nodiscard]] QString takeOption(QStringList& args, const QString& option, bool& missing);
