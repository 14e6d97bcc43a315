#pragma once

#include "core/ftp/publish_target.h"

#include <QString>

#include <functional>
#include <optional>

class CINIFile;
class QSettings;
struct ProgramFolder;

// Where the author publishes, as set in "公開設定". The author's own values
// are kept per user; whatever the author never set comes from the settings
// file's section "FTP", read anew each time. The password is not part of
// it: it is asked for when needed, or kept in the system keyring.
struct PublishSettings {
    RemoteProtocol protocol = RemoteProtocol::Ftp;
    QString host;
    int port = 0;  // 0: the protocol's own
    QString userName;
    QString remoteFolder;
    bool passive = true;
    bool deleteRemoved = false;
    QString keyFile;  // SFTP only; empty: the agent or the usual key files

    // The target of an upload, without password.
    [[nodiscard]] PublishTarget target() const;

    friend bool operator==(const PublishSettings&, const PublishSettings&) = default;
};

// The protocol's name as the settings write it: "FTP", "FTPS", "SFTP".
[[nodiscard]] QString protocolName(RemoteProtocol protocol);
// The protocol of a name in any case; nothing for another word.
[[nodiscard]] std::optional<RemoteProtocol> protocolNamed(const QString& name);
// The port a target with port 0 uses.
[[nodiscard]] int defaultPort(RemoteProtocol protocol);
// The port `target` connects to.
[[nodiscard]] int portOf(const PublishTarget& target);

// The defaults from the section "FTP" through `value(key, default)`:
// "server" (HOST or HOST:PORT), "PORT", "PROTOCOL", "USER",
// "REMOTE_FOLDER", "PASSIVE", "DELETE_REMOVED", "KEY_FILE"; "TLS=2"
// (explicit TLS required) means FTPS when no protocol is named. Values
// that make no sense keep the built-in default.
[[nodiscard]] PublishSettings readPublishDefaults(
    const std::function<QString(const QString& key, const QString& fallback)>& value);
[[nodiscard]] PublishSettings readPublishDefaults(const CINIFile& settingsFile);

// The author's values in `store` over `defaults`.
[[nodiscard]] PublishSettings loadPublishSettings(const QSettings& store, const PublishSettings& defaults);

// Keeps in `store` only what differs from `defaults`, so a later change of
// the settings file still reaches every value the author left alone.
void savePublishSettings(QSettings& store, const PublishSettings& settings, const PublishSettings& defaults);

// The per-user settings file (INI) of what the author sets in the windows:
// the publish settings and the trusted certificates.
[[nodiscard]] QString userSettingsFile(const ProgramFolder& program);

// The publish settings as they stand now: the author's over the program's
// settings file, both read anew.
[[nodiscard]] PublishSettings currentPublishSettings(const ProgramFolder& program);
// Keeps `settings` as the author's own.
void keepPublishSettings(const ProgramFolder& program, const PublishSettings& settings);
