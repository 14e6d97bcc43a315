/*
 * Turns the settings file's section "FTP" into FtpSettings. The callback reader starts from the
 * struct's defaults and asks for each key with that default, or an empty text, as the fallback.
 * The CINIFile overload only binds the callback to the file's string lookup in that section.
 * Encodings, TLS values and timeouts it does not recognise leave the defaults in place.
 */
#include "core/ftp/ftp_settings.h"

#include "core/formats/ini_file.h"

namespace {

// Blank, non-numeric, zero or negative text gives `fallback`; " 20 " gives 20 because the text is
// trimmed first.
int positiveSeconds(const QString& text, int fallback) {
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : fallback;
}

}  // namespace

FtpSettings readFtpSettings(const std::function<QString(const QString&, const QString&)>& value) {
    FtpSettings s;
    s.server = value(QStringLiteral("server"), s.server);
    s.browser = value(QStringLiteral("browser"), s.browser);
    const QString encoding = value(QStringLiteral("ENCODING"), QStringLiteral("UTF-8")).trimmed();
    // Only "CP932", in any case, switches the encoding; any other name keeps UTF-8.
    if (encoding.compare(QStringLiteral("CP932"), Qt::CaseInsensitive) == 0)
        s.encoding = FtpNameEncoding::Cp932;
    const QString tls = value(QStringLiteral("TLS"), QStringLiteral("0")).trimmed();
    // Only exactly "1" or "2" after trimming changes TLS; "0", "3" or "yes" leave it Off.
    if (tls == QStringLiteral("1")) s.tls = FtpTls::WhenOffered;
    if (tls == QStringLiteral("2")) s.tls = FtpTls::Required;
    s.connectTimeoutSeconds =
        positiveSeconds(value(QStringLiteral("CONNECT_TIMEOUT"), QString()), s.connectTimeoutSeconds);
    s.idleTimeoutSeconds =
        positiveSeconds(value(QStringLiteral("IDLE_TIMEOUT"), QString()), s.idleTimeoutSeconds);
    s.notifyUser = value(QStringLiteral("NOTIFY_USER"), s.notifyUser);
    s.notifyPassword = value(QStringLiteral("NOTIFY_PASSWORD"), s.notifyPassword);
    return s;
}

FtpSettings readFtpSettings(const CINIFile& settingsFile) {
    return readFtpSettings([&settingsFile](const QString& key, const QString& fallback) {
        return settingsFile.getStringValue(QStringLiteral("FTP"), key, fallback);
    });
}
