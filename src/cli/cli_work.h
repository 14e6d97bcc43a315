#pragma once

#include <QString>

#include "core/directions/effect_folder.h"
#include "core/formats/data_entry.h"
#include "core/formats/outcome.h"
#include "core/phases/phase_writer.h"

// What the phases and export commands share: reading the work they act on
// and the effects it refers to.

// A work JSON (by its ".json" ending) or a project package. A package's
// images are unpacked into `unpackFolder`, so the pages name real files.
[[nodiscard]] Outcome<WorkData> readCliWork(const QString& path, const QString& unpackFolder);

// Whether `path` names a work JSON rather than a project package.
[[nodiscard]] bool isWorkJson(const QString& path);

// A work JSON read for the phase writer without holding it whole: it is read
// once for the image paths, which head the property file, and `feed` reads
// it again page by page.
struct StreamedWork {
    std::vector<QString> imagePaths;
    PageFeed feed;
};
[[nodiscard]] Outcome<StreamedWork> streamCliWorkJson(const QString& path);

// The effects of `folder`, or of the program folder's effect folder as
// Tavrel.ini names it when `folder` is empty. Icons resolve as the program
// resolves them.
[[nodiscard]] Outcome<EffectFolderLoad> loadCliEffects(const QString& folder);

// The value after `option` in `args`, removing both; empty when absent.
// `missing` is set when the option is the last word.
[[nodiscard]] QString takeOption(QStringList& args, const QString& option, bool& missing);
