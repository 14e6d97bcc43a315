/*
 * Reads and writes an INI-style settings file in CP932 through CINIFile, rereading the whole file
 * on every call. readLines normalises line ends, and parseLine sorts each line into a section
 * header, an entry or other. Helpers then find a section's span or gather its entries, matching
 * names without regard to case. Getters take the first match and fall back to defaults. putKey and
 * putSection edit the line list and write it back whole with CR LF ends, so no state beyond the
 * file name lasts between calls.
 */
#include "core/formats/ini_file.h"

#include "core/formats/cp932.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The longest value a reader hands back: earlier versions read through a
// buffer of 32767 characters that also held the closing NUL.
constexpr qsizetype maxValueLength = 32766;

struct Line {
    // Other covers blank lines, comments and anything else that is neither header nor entry.
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;   // section name, or key name
    QString value;  // entries only, unquoted
};

// A quote is removed only when the same mark opens and closes the value: 'a' gives a, while "a' is
// kept as it is.
QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) return value.mid(1, value.size() - 2);
    }
    return value;
}

Line parseLine(const QString& raw) {
    const QString text = raw.trimmed();
    // Only a line whose first non-blank character is ';' counts as a comment.
    if (text.isEmpty() || text.startsWith(u';')) return {};
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        // The name runs from after '[' to the first ']', or to the end when there is none; "[ Main
        // ] x" gives "Main".
        return {Line::Kind::Section, text.mid(1, (close < 0 ? text.size() : close) - 1).trimmed(), {}};
    }
    const qsizetype eq = text.indexOf(u'=');
    // A line without '=' is still an entry, with an empty value, so it is listed as a key and
    // reads as an empty string.
    if (eq < 0) return {Line::Kind::Entry, text, {}};
    // The split is at the first '=', so "a=b=c" gives key a and value "b=c".
    return {Line::Kind::Entry, text.left(eq).trimmed(), unquote(text.mid(eq + 1))};
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line positions of a section's entries: from its header (the first header
// of that name) to the next header. Later headers of the same name are read
// as part of it too.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype end = -1;  // one past the last line that belongs to it
};

SectionSpan findSection(const QStringList& lines, const QString& sectionName) {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = parseLine(lines[i]);
        if (line.kind != Line::Kind::Section) continue;
        // Once the header is found, the next header of any name ends the span. So edits touch only
        // the first block of a name, while lookups read every block.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(line.name, sectionName)) span.header = i;
    }
    if (span.header >= 0) span.end = lines.size();
    return span;
}

// Every entry line of the named section(s), in file order.
QList<Line> sectionEntries(const QStringList& lines, const QString& sectionName) {
    QList<Line> entries;
    bool inside = false;
    for (const QString& raw : lines) {
        const Line line = parseLine(raw);
        // inside switches at every header, which gathers all blocks of the name; entries before
        // the first header are never included.
        if (line.kind == Line::Kind::Section) inside = sameName(line.name, sectionName);
        else if (inside && line.kind == Line::Kind::Entry) entries << line;
    }
    return entries;
}

std::optional<QString> lookUp(const QStringList& lines, const QString& sectionName, const QString& keyName) {
    for (const Line& entry : sectionEntries(lines, sectionName))
        if (sameName(entry.name, keyName)) return entry.value;
    return std::nullopt;
}

// The last non-blank line of a section, so new keys go right after its entries.
qsizetype insertionPoint(const QStringList& lines, const SectionSpan& span) {
    // For a header at 3, entries at 4 and 5, a blank at 6 and the end at 7, the result is 6, so
    // the new key lands before the blank line. Comment lines count as non-blank.
    qsizetype at = span.header + 1;
    for (qsizetype i = span.header + 1; i < span.end; ++i)
        if (!lines[i].trimmed().isEmpty()) at = i + 1;
    return at;
}

}  // namespace

std::optional<QStringList> CINIFile::readLines() const {
    QFile file(iniFileName);
    // An unopenable file reads as empty: getters return defaults and puts create it. An oversized
    // one gives nothing, so puts refuse while getters see it as empty.
    if (!file.open(QIODevice::ReadOnly)) return QStringList();
    const QByteArray bytes = file.read(kMaxSettingsFileBytes + 1);
    if (bytes.size() > kMaxSettingsFileBytes) return std::nullopt;
    QString text = cp932::decodeFile(bytes);
    // CR LF is replaced before lone CR so that one line end does not become two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The empty piece after the final line end is dropped, so a rewrite does not add a blank line
    // each time.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool CINIFile::writeLines(const QStringList& lines) const {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) return false;
    QSaveFile file(iniFileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(*bytes);
    return file.commit();
}

QString CINIFile::getStringValue(const QString& sectionName, const QString& keyName,
                                 const QString& defaultValue) const {
    const std::optional<QString> value = lookUp(readLines().value_or(QStringList()), sectionName, keyName);
    // Values are cut to 32766 characters, defaults included.
    return (value ? *value : defaultValue).left(maxValueLength);
}

int CINIFile::getIntegerValue(const QString& sectionName, const QString& keyName, int defaultValue) const {
    const std::optional<QString> value = lookUp(readLines().value_or(QStringList()), sectionName, keyName);
    if (!value) return defaultValue;
    qsizetype i = 0;
    const bool negative = value->startsWith(u'-');
    if (negative || value->startsWith(u'+')) ++i;
    qint64 number = 0;
    // Digits are read up to the first non-digit, and reading stops once the value passes INT_MAX,
    // so qint64 cannot overflow. "12.7" gives 12, "abc" gives 0 rather than the default, and
    // "99999999999" clamps to INT_MAX.
    for (; i < value->size() && value->at(i).isDigit() && number <= INT_MAX; ++i)
        number = number * 10 + value->at(i).digitValue();
    if (negative) number = -number;
    return static_cast<int>(std::clamp<qint64>(number, INT_MIN, INT_MAX));
}

QStringList CINIFile::getSectionNames() const {
    QStringList names;
    for (const QString& raw : readLines().value_or(QStringList())) {
        const Line line = parseLine(raw);
        if (line.kind != Line::Kind::Section) continue;
        // Duplicate names that differ only in case are listed once, with the first spelling.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const QString& n) { return sameName(n, line.name); });
        if (!known) names << line.name;
    }
    return names;
}

QStringList CINIFile::getSectionKeyNames(const QString& sectionName) const {
    QStringList keys;
    for (const Line& entry : sectionEntries(readLines().value_or(QStringList()), sectionName)) keys << entry.name;
    return keys;
}

bool CINIFile::putSection(const QString& sectionName, const QString& values) const {
    QStringList entries;
    // Entries are split on NUL and stop at the first empty piece, so "a=1\0b=2\0\0c=3" gives only
    // a=1 and b=2.
    for (const QString& entry : values.split(QChar(u'\0'))) {
        if (entry.isEmpty()) break;
        entries << entry;
    }
    const std::optional<QStringList> read = readLines();
    if (!read) return false;
    QStringList lines = *read;
    const SectionSpan span = findSection(lines, sectionName);
    if (span.header < 0) {
        // A missing section is appended at the end of the file.
        lines << QStringLiteral("[%1]").arg(sectionName) << entries;
        return writeLines(lines);
    }
    // Keep comments and blank lines of the section; replace its entries.
    QStringList kept;
    // The result is the header, then the new entries, then the block's old comments and blank
    // lines, then the rest of the file.
    for (qsizetype i = span.header + 1; i < span.end; ++i)
        if (parseLine(lines[i]).kind != Line::Kind::Entry) kept << lines[i];
    QStringList result = lines.mid(0, span.header + 1);
    result << entries << kept << lines.mid(span.end);
    return writeLines(result);
}

bool CINIFile::putKey(const QString& sectionName, const QString& keyName, const QString& value) const {
    const std::optional<QStringList> read = readLines();
    if (!read) return false;
    QStringList lines = *read;
    const SectionSpan span = findSection(lines, sectionName);
    if (span.header < 0) {
        // A missing section is appended at the end, with the key and value written as given.
        lines << QStringLiteral("[%1]").arg(sectionName) << keyName + u'=' + value;
        return writeLines(lines);
    }
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const Line line = parseLine(lines[i]);
        if (line.kind == Line::Kind::Entry && sameName(line.name, keyName)) {
            // The key keeps its spelling from the file; the value replaces any old quotes or
            // spacing as given.
            lines[i] = line.name + u'=' + value;
            return writeLines(lines);
        }
    }
    // A new key goes after the last non-blank line of the section's first block.
    lines.insert(insertionPoint(lines, span), keyName + u'=' + value);
    return writeLines(lines);
}
