#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A settings file larger than this is not one this program wrote: it reads
// as empty and is never rewritten, so nothing in it is lost.
inline constexpr qsizetype kMaxSettingsFileBytes = qsizetype(1) << 20;

// The settings file: a profile file of "[section]" lines and "key=value"
// lines, CP932 with CR LF line ends. Section and key names compare without
// regard to case; blanks around a value and one pair of quotation marks
// wrapping it are not part of it; a missing file, section or key gives the
// caller's default. Nothing is cached: every call reads the file anew.
class CINIFile {
public:
    QString iniFileName;

    [[nodiscard]] QString getStringValue(const QString& sectionName, const QString& keyName,
                                         const QString& defaultValue) const;
    // The number at the start of the value (0 when it does not start with
    // one), or the default when the key is missing.
    [[nodiscard]] int getIntegerValue(const QString& sectionName, const QString& keyName,
                                      int defaultValue) const;
    // Every section name, in file order, each once.
    [[nodiscard]] QStringList getSectionNames() const;
    // The key names of one section in file order; a line without "=" counts
    // as a key with that whole line as its name.
    [[nodiscard]] QStringList getSectionKeyNames(const QString& sectionName) const;

    // Replaces the whole section by `values`: entries "key=value", each ended
    // by a NUL, the list ended by a second NUL. Creates file and section as
    // needed.
    [[nodiscard]] bool putSection(const QString& sectionName, const QString& values) const;
    // Writes one key, creating file, section or key as needed.
    [[nodiscard]] bool putKey(const QString& sectionName, const QString& keyName, const QString& value) const;

private:
    // The file's lines (none for a missing file); nothing when it is too large.
    [[nodiscard]] std::optional<QStringList> readLines() const;
    [[nodiscard]] bool writeLines(const QStringList& lines) const;
};
