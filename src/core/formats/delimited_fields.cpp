#include "core/formats/delimited_fields.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Moves past one line end (CR LF, CR or LF).
qsizetype skipLineEnd(QStringView text, qsizetype i) {
    if (i < text.size() && text[i] == u'\r') ++i;
    if (i < text.size() && text[i] == u'\n') ++i;
    return i;
}

// Reads the field that starts at `i` (blanks already skipped) and returns the
// position of the comma or line end that follows it.
qsizetype readField(QStringView text, qsizetype i, QString& field) {
    const qsizetype n = text.size();
    if (text[i] == u'"') {
        const qsizetype close = text.indexOf(u'"', i + 1);
        const qsizetype end = close < 0 ? n : close;
        field = text.mid(i + 1, end - i - 1).toString();
        i = end < n ? end + 1 : n;
        while (i < n && text[i] != u',' && !isLineEnd(text[i])) ++i;
        return i;
    }
    const qsizetype start = i;
    while (i < n && text[i] != u',' && !isLineEnd(text[i])) ++i;
    field = text.mid(start, i - start).trimmed().toString();
    return i;
}

}  // namespace

QStringList readDelimitedFields(QStringView text) {
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) break;
        if (isLineEnd(text[i])) {
            i = skipLineEnd(text, i);
            continue;
        }
        QString field;
        i = readField(text, i, field);
        fields << field;
        if (i < n && text[i] == u',') {
            ++i;
            while (i < n && isBlank(text[i])) ++i;
            if (i >= n || isLineEnd(text[i])) fields << QString();
        }
    }
    return fields;
}

std::optional<int> delimitedInteger(const QString& field) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString text = field.trimmed();
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}
