#pragma once

#include <QString>
#include <vector>

#include "core/directions/effect.h"
#include "core/formats/effect_file.h"

// A file of the effect folder that did not load, and why.
struct SkippedEffectFile {
    QString fileName;
    QString reason;
};

struct EffectFolderLoad {
    EffectList effects;
    std::vector<QString> loadedFiles;  // file name of each effect, by index
    std::vector<SkippedEffectFile> skipped;
};

// Reads every ordinary file of `folder` (hidden ones are not listed), in
// code-point order of the file names, so the indexes pages store stay the
// same from run to run. A file that cannot be read or is invalid is skipped;
// the others load. A missing folder gives an empty list.
[[nodiscard]] EffectFolderLoad loadEffects(const QString& folder, const EffectIcons& icons);
