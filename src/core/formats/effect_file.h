#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/directions/effect.h"

// Where an effect's icon line points: "*" names the special-move icon, any
// other text is a file in the icon folder.
struct EffectIcons {
    QString iconFolder;
    QString specialMoveIconPath;
};

// One effect definition file read, or why it cannot be used.
struct EffectFileResult {
    std::optional<Effect> effect;
    QString error;  // set when `effect` is empty
};

// Parses the text of an effect definition file: comments and blank lines are
// skipped; the first line is the name, the second the icon, every further
// line "S<ms>", "M<ms>" or "x,y". A line of none of these forms (no comma)
// makes the whole file invalid; malformed numbers only drop their line.
[[nodiscard]] EffectFileResult parseEffectText(const QString& text, const EffectIcons& icons);

// Reads and parses one file. The bytes are CP932, or UTF-8 after a UTF-8
// byte-order mark.
[[nodiscard]] EffectFileResult loadEffectFile(const QString& path, const EffectIcons& icons);

// A decimal number with optional sign and fraction, blanks around it allowed,
// rounded to the nearest whole number with halves to even; nothing when the
// text is not such a number or does not fit 32 bits.
[[nodiscard]] std::optional<std::int32_t> parseEffectNumber(const QString& text);
