#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/model/direction.h"

// A canned camera movement read from an effect definition file. Its
// directions are stop times, move times and effect points only.
struct Effect {
    std::vector<Direction> directions;
    std::int32_t directionCount = 0;
    QString name;
    QString iconPath;  // where the icon picture is looked for
    QString icon;      // the icon line as the file writes it: "*" or a file name

    friend bool operator==(const Effect&, const Effect&) = default;
};

// The effects in the order their files were found. Pages refer to them by
// index; the list is built once and never changes while the program runs.
struct EffectList {
    std::vector<Effect> effects;

    [[nodiscard]] std::int32_t count() const { return static_cast<std::int32_t>(effects.size()); }
    // The effect a kind-30 direction names, or nothing when the index is not
    // in the list (a project made where more effect files were installed).
    [[nodiscard]] const Effect* find(std::int32_t index) const {
        if (index < 0 || index >= count()) return nullptr;
        return &effects[static_cast<std::size_t>(index)];
    }
};
