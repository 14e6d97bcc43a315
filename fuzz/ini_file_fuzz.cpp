#include "core/formats/ini_file.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

// Any settings file reads without crashing, and every section it names can
// be read back by that name. Every read parses the file anew, so only the
// first sections and keys are read back: beyond them a large input costs
// quadratic time and finds nothing new.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryFile file;
    if (!file.open()) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    CINIFile ini;
    ini.iniFileName = file.fileName();
    constexpr qsizetype kReadBack = 16;
    for (const QString& section : ini.getSectionNames().mid(0, kReadBack)) {
        for (const QString& key : ini.getSectionKeyNames(section).mid(0, kReadBack))
            (void)ini.getStringValue(section, key, "");
        (void)ini.getIntegerValue(section, "x", 0);
    }
    return 0;
}
