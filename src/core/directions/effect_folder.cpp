/*
 * Builds the effect list from a folder's files, sorted by code point so each effect's index
 * follows its file name. A failed file is recorded with its reason, and loading goes on with the
 * rest.
 */
#include "core/directions/effect_folder.h"

#include <QDir>
#include <algorithm>

namespace {

bool codePointLess(const QString& a, const QString& b) {
    // Comparing UCS-4 code points orders characters outside the Basic Multilingual Plane by their
    // real value rather than by UTF-16 units.
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

}  // namespace

EffectFolderLoad loadEffects(const QString& folder, const EffectIcons& icons) {
    EffectFolderLoad load;
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    std::sort(names.begin(), names.end(), codePointLess);
    for (const QString& name : names) {
        EffectFileResult result = loadEffectFile(QDir(folder).filePath(name), icons);
        if (result.effect) {
            load.effects.effects.push_back(std::move(*result.effect));
            load.loadedFiles.push_back(name);
        } else {
            load.skipped.push_back({name, result.error});
        }
    }
    return load;
}
