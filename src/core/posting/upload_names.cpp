/*
 * Formats a date and time as fixed, zero-padded fields and joins the login name and that stamp
 * into the notification file's name.
 */
#include "core/posting/upload_names.h"

QString uploadTimeStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("MMddHHmmss"));
}

QString postingInfoFileName(const QString& loginName, const QString& timeStamp) {
    return loginName + QLatin1Char('_') + timeStamp + QStringLiteral(".txt");
}
