#pragma once

#include <QString>
#include <functional>

class CINIFile;

// How remote file and folder names travel to the server.
enum class FtpNameEncoding { Utf8, Cp932 };

// Explicit TLS on the control and data connections.
enum class FtpTls { Off = 0, WhenOffered = 1, Required = 2 };

// What the FTP client and the transfer need to know from outside: the
// settings file's section "FTP" and the passive-mode switch of the login
// dialog. `main` owns one; the client reads it at every `connect`.
struct FtpSettings {
    QString server;
    QString browser = QStringLiteral("explorer");  // kept, not used
    // Passive transfers pass the firewalls and address translation of
    // today's networks; active ones mostly do not.
    bool passive = true;
    FtpNameEncoding encoding = FtpNameEncoding::Utf8;
    FtpTls tls = FtpTls::Off;
    int connectTimeoutSeconds = 15;
    int idleTimeoutSeconds = 30;
    // The service account that receives the posting notification. None is
    // built in: an account's name and password never go to a server the
    // settings do not name it for.
    QString notifyUser;
    QString notifyPassword;
};

// Reads the section "FTP" through `value(key, default)`, the settings file's
// string lookup. Values that make no sense keep their defaults. `passive` is
// not a file setting and stays on.
[[nodiscard]] FtpSettings readFtpSettings(
    const std::function<QString(const QString& key, const QString& fallback)>& value);

// The same, from the settings file's section "FTP".
[[nodiscard]] FtpSettings readFtpSettings(const CINIFile& settingsFile);
