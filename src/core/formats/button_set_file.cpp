/*
 * Parses a palette button definition. The six header lines are cut off at their line ends, keeping
 * the sixth as the sprite file, and the rest goes to readDelimitedFields as one field stream. The
 * first field gives the button count, and each button takes the next 14 fields, which readButton
 * turns into a PaletteButton.
 */
#include "core/formats/button_set_file.h"

#include "core/formats/cp932.h"
#include "core/formats/delimited_fields.h"

#include <QRegularExpression>

#include <array>

namespace {

constexpr qsizetype fieldsPerButton = 14;
constexpr qsizetype headerLines = 6;

std::optional<PaletteButton> readButton(const QStringList& f) {
    // Field 0, the button's name, is not kept; field 1 is the tooltip, and fields 2 to 13 fill
    // these twelve numbers in the order assigned below.
    std::array<int, 12> n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::optional<int> v = delimitedInteger(f[static_cast<qsizetype>(i) + 2]);
        if (!v) return std::nullopt;
        n[i] = *v;
    }
    PaletteButton b;
    b.tipText = f[1];
    b.state = n[0];
    b.group = n[1];
    b.width = n[2];
    b.height = n[3];
    b.left = n[4];
    b.top = n[5];
    b.upX = n[6];
    b.upY = n[7];
    b.downX = n[8];
    b.downY = n[9];
    b.disabledX = n[10];
    b.disabledY = n[11];
    return b;
}

}  // namespace

std::optional<ButtonSet> readButtonSet(const QByteArray& bytes) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QString text = cp932::decodeFile(bytes);
    // The header is split off line by line; the rest is one field stream.
    qsizetype pos = 0;
    QString spriteLine;
    for (qsizetype line = 1; line <= headerLines; ++line) {
        const QRegularExpressionMatch end = lineEnd.match(text, pos);
        // A header with fewer than six line ends fails, even when the sixth line holds the sprite
        // name but has no line end.
        if (!end.hasMatch()) return std::nullopt;
        if (line == headerLines) spriteLine = text.mid(pos, end.capturedStart() - pos);
        pos = end.capturedEnd();
    }
    const QStringList fields = readDelimitedFields(QStringView(text).mid(pos));
    if (fields.isEmpty()) return std::nullopt;
    const std::optional<int> count = delimitedInteger(fields[0]);
    // Surplus fields are ignored: with 30 fields and a count of 2, (30 - 1) / 14 = 2 passes, while
    // a count of 3 fails.
    if (!count || *count < 0 || (fields.size() - 1) / fieldsPerButton < *count) return std::nullopt;

    ButtonSet set;
    set.spriteFile = spriteLine.trimmed();
    for (int i = 0; i < *count; ++i) {
        const std::optional<PaletteButton> b = readButton(fields.mid(1 + i * fieldsPerButton, fieldsPerButton));
        if (!b) return std::nullopt;
        set.buttons.push_back(*b);
    }
    return set;
}
