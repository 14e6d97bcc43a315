/*
 * Keeps the reading order as a string under one key of the per-user INI settings file.
 */
#include "core/detect/reading_order_setting.h"

#include <QSettings>

#include "core/ftp/publish_settings.h"

namespace {

const QString ReadingOrderKey = QStringLiteral("detect/readingOrder");
const QString LeftToRightValue = QStringLiteral("leftToRight");
const QString RightToLeftValue = QStringLiteral("rightToLeft");

}  // namespace

ReadingOrder readingOrderSetting(const ProgramFolder& program) {
    const QSettings store(userSettingsFile(program), QSettings::IniFormat);
    // Any value other than LeftToRightValue, a missing key included, reads as right to left.
    return store.value(ReadingOrderKey).toString() == LeftToRightValue ? ReadingOrder::LeftToRight
                                                                       : ReadingOrder::RightToLeft;
}

void keepReadingOrder(const ProgramFolder& program, ReadingOrder order) {
    QSettings store(userSettingsFile(program), QSettings::IniFormat);
    store.setValue(ReadingOrderKey, order == ReadingOrder::LeftToRight ? LeftToRightValue : RightToLeftValue);
    // sync writes the change to the file before returning, so a later read sees it.
    store.sync();
}
