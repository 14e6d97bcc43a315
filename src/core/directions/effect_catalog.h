#pragma once

#include <QString>

// The loaded effects as the lists show them: a name and an icon per index.
class EffectCatalog {
public:
    virtual ~EffectCatalog() = default;
    [[nodiscard]] virtual int effectCount() const = 0;
    // Valid for 0 <= index < effectCount().
    [[nodiscard]] virtual QString effectName(int index) const = 0;
    [[nodiscard]] virtual QString effectIconPath(int index) const = 0;
};
