/*
 * Reads and stores whether region numbers are shown, as one key in the per-user INI settings file;
 * a file without the key reads as shown.
 */
#include "core/project/view_settings.h"

#include <QSettings>

#include "core/ftp/publish_settings.h"

namespace {

const QString RegionNumbersKey = QStringLiteral("view/regionNumbers");

}  // namespace

bool regionNumbersShown(const ProgramFolder& program) {
    const QSettings store(userSettingsFile(program), QSettings::IniFormat);
    return store.value(RegionNumbersKey, true).toBool();
}

void keepRegionNumbersShown(const ProgramFolder& program, bool shown) {
    QSettings store(userSettingsFile(program), QSettings::IniFormat);
    store.setValue(RegionNumbersKey, shown);
    // Writes the value to the file now instead of leaving it until the store is destroyed.
    store.sync();
}
