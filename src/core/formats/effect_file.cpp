/*
 * Turns an effect definition file into an Effect. loadEffectFile reads at most 1 MiB, decodes the
 * bytes as CP932 and passes the text to parseEffectText. That function splits the text into lines
 * and feeds them, one at a time, to an EffectParser. The parser counts only lines that are neither
 * blank nor comments: the first becomes the name, the second the icon, and each later one a timing
 * or point direction. finish must come after the last line, because it resolves the icon path and
 * records the direction count. parseEffectNumber reads both timings and coordinates.
 */
#include "core/formats/effect_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <limits>

#include "core/formats/cp932.h"

namespace {

// Effect files are a few lines long; anything bigger is not one and is not
// read into memory.
constexpr qint64 kMaxEffectFileBytes = 1 << 20;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs are removed, whereas QString::trimmed would also strip other whitespace.
QString stripBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) ++begin;
    while (end > begin && isBlank(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

bool isNumberText(const QString& t) {
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) ++i;
    qsizetype digits = 0;
    while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9') ++i, ++digits;
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9') ++i, ++digits;
    }
    return digits > 0 && i == t.size();
}

// Effect directions carry timing and points only; the rest stays 0.
Direction effectPoint(std::int32_t x, std::int32_t y) {
    Direction d;
    d.kind = KindEffectPoint;
    d.pointCount = 1;
    d.points = std::vector<Point>{{x, y}};
    return d;
}

class EffectParser {
public:
    explicit EffectParser(const EffectIcons& icons) : icons_(icons) {}

    // False when the line makes the file invalid.
    bool line(const QString& raw) {
        const QString text = stripBlanks(raw);
        // A line is a comment only when '#' is its first non-blank character.
        if (text.isEmpty() || text.startsWith(u'#')) return true;
        // counted_ advances only for lines that reach here, so comments and blank lines never
        // shift which line becomes the name or the icon.
        const int k = counted_++;
        if (k == 0) {
            effect_.name = text;
        } else if (k == 1) {
            effect_.icon = text;
        } else {
            return directive(text);
        }
        return true;
    }

    Effect finish() {
        // Only the exact text "*" maps to the special-move icon; any other text is joined to the
        // icon folder and normalised by cleanPath.
        effect_.iconPath = effect_.icon == QStringLiteral("*")
                               ? icons_.specialMoveIconPath
                               : QDir::cleanPath(icons_.iconFolder + u'/' + effect_.icon);
        // Set here, after all lines, so the count matches the directions actually kept.
        effect_.directionCount = static_cast<std::int32_t>(effect_.directions.size());
        return effect_;
    }

private:
    // S is tested before M, and both before the comma test, so "S1,2" is a stop time. Only a line
    // with none of these forms fails the file; "12,abc" is merely dropped, while "12 34" rejects
    // the file.
    bool directive(const QString& text) {
        if (text.startsWith(u'S')) {
            timing(text, KindStopTime, lastStop_);
        } else if (text.startsWith(u'M')) {
            timing(text, KindMoveTime, lastMove_);
        } else {
            const qsizetype comma = text.indexOf(u',');
            if (comma < 0) return false;
            const auto x = parseEffectNumber(text.left(comma));
            // The y text is everything after the first comma, so "1,2,3" gives y "2,3", which
            // fails the number check and drops the line.
            const auto y = parseEffectNumber(text.mid(comma + 1));
            if (x && y) effect_.directions.push_back(effectPoint(*x, *y));
        }
        return true;
    }

    // A repeated time adds nothing: only a change is worth a direction.
    void timing(const QString& text, std::int16_t kind, std::int32_t& last) {
        const auto ms = parseEffectNumber(text.mid(1));
        // lastStop_ and lastMove_ start at 0, so a first "S0" adds nothing. With "S100", "S100",
        // "S200", only the first and third add a direction.
        if (!ms || *ms == last) return;
        effect_.directions.push_back(Direction::timing(kind, *ms));
        last = *ms;
    }

    const EffectIcons& icons_;
    Effect effect_;
    int counted_ = 0;
    std::int32_t lastStop_ = 0;
    std::int32_t lastMove_ = 0;
};

}  // namespace

std::optional<std::int32_t> parseEffectNumber(const QString& text) {
    const QString t = stripBlanks(text);
    if (!isNumberText(t)) return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    const double rounded = std::nearbyint(value);  // the default mode: halves to even
    // A value that rounds outside 32 bits, such as 3000000000, gives nothing rather than wrapping.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

EffectFileResult parseEffectText(const QString& text, const EffectIcons& icons) {
    EffectParser parser(icons);
    // Splitting on LF and chopping one trailing CR handles both LF and CR LF files.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r')) line.chop(1);
        // The reported number counts every raw line, comments and blanks included, starting at 1.
        if (!parser.line(line))
            return {std::nullopt, QStringLiteral("line %1: \"%2\" is not an S line, an M line or a point x,y")
                                      .arg(i + 1)
                                      .arg(stripBlanks(line))};
    }
    return {parser.finish(), {}};
}

EffectFileResult loadEffectFile(const QString& path, const EffectIcons& icons) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot be read: ") + file.errorString()};
    if (file.size() > kMaxEffectFileBytes)
        return {std::nullopt, QStringLiteral("too large for an effect definition (over 1 MiB)")};
    // The read is capped, so a file that grew after the size check brings in at most one byte over
    // the limit.
    const QByteArray bytes = file.read(kMaxEffectFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("cannot be read: ") + file.errorString()};
    return parseEffectText(cp932::decodeFile(bytes), icons);
}
