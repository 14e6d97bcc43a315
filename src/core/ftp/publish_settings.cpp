/*
 * Builds publish settings from two layers: defaults from the section "FTP" of the program folder's
 * Tavrel.ini, and the author's values in user-settings.ini under the group "Publish". The fields
 * table pairs each stored key with a getter and a setter, so loading and saving walk the same
 * list. Saving removes every key whose value equals the default, so a later change to Tavrel.ini
 * still reaches it. currentPublishSettings and keepPublishSettings read the defaults anew on each
 * call.
 */
#include "core/ftp/publish_settings.h"

#include "core/formats/ini_file.h"
#include "core/ftp/remote_path.h"
#include "core/project/folder_settings.h"
#include "core/project/program_folder.h"

#include <QDir>
#include <QSettings>

namespace {

// Group of the per-user file under which every field key is stored.
const QString kGroup = QStringLiteral("Publish");

// One value kept per user: its key and how it is read and written.
struct Field {
    // The key inside the group, such as "port".
    const char* key;
    std::function<QVariant(const PublishSettings&)> get;
    std::function<void(PublishSettings&, const QVariant&)> set;
};

// Built on the first call and shared afterwards. The setters keep the current value for an unknown
// protocol name or a port outside 0 to 65535; the host is trimmed.
const std::vector<Field>& fields() {
    static const std::vector<Field> list{
        {"protocol", [](const PublishSettings& s) { return QVariant(protocolName(s.protocol)); },
         [](PublishSettings& s, const QVariant& v) {
             s.protocol = protocolNamed(v.toString()).value_or(s.protocol);
         }},
        {"host", [](const PublishSettings& s) { return QVariant(s.host); },
         [](PublishSettings& s, const QVariant& v) { s.host = v.toString().trimmed(); }},
        {"port", [](const PublishSettings& s) { return QVariant(s.port); },
         [](PublishSettings& s, const QVariant& v) {
             const int port = v.toInt();
             // Port 0 is accepted here as the protocol's own, unlike the settings file's PORT,
             // which must be above 0.
             if (port >= 0 && port <= 65535) s.port = port;
         }},
        {"user", [](const PublishSettings& s) { return QVariant(s.userName); },
         [](PublishSettings& s, const QVariant& v) { s.userName = v.toString(); }},
        {"remoteFolder", [](const PublishSettings& s) { return QVariant(s.remoteFolder); },
         [](PublishSettings& s, const QVariant& v) { s.remoteFolder = v.toString(); }},
        {"passive", [](const PublishSettings& s) { return QVariant(s.passive); },
         [](PublishSettings& s, const QVariant& v) { s.passive = v.toBool(); }},
        {"deleteRemoved", [](const PublishSettings& s) { return QVariant(s.deleteRemoved); },
         [](PublishSettings& s, const QVariant& v) { s.deleteRemoved = v.toBool(); }},
        {"keyFile", [](const PublishSettings& s) { return QVariant(s.keyFile); },
         [](PublishSettings& s, const QVariant& v) { s.keyFile = v.toString(); }},
    };
    return list;
}

PublishSettings programDefaults(const ProgramFolder& program) {
    CINIFile settingsFile;
    settingsFile.iniFileName = fileInFolder(program.path, QStringLiteral("Tavrel.ini"));
    return readPublishDefaults(settingsFile);
}

// "1"/"0" in the settings file; anything else keeps `fallback`.
bool switchValue(const QString& text, bool fallback) {
    const QString t = text.trimmed();
    if (t == QStringLiteral("1")) return true;
    if (t == QStringLiteral("0")) return false;
    return fallback;
}

}  // namespace

PublishTarget PublishSettings::target() const {
    PublishTarget t;
    t.protocol = protocol;
    t.host = host;
    t.port = port;
    t.userName = userName;
    t.remoteFolder = remoteFolder;
    t.passive = passive;
    t.deleteRemoved = deleteRemoved;
    // The key file goes only into SFTP targets; FTP and FTPS targets get it empty even when one is
    // set.
    t.keyFile = protocol == RemoteProtocol::Sftp ? keyFile : QString();
    return t;
}

QString protocolName(RemoteProtocol protocol) {
    switch (protocol) {
        case RemoteProtocol::Ftp:
            return QStringLiteral("FTP");
        case RemoteProtocol::Ftps:
            return QStringLiteral("FTPS");
        case RemoteProtocol::Sftp:
            return QStringLiteral("SFTP");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("FTP");
}

std::optional<RemoteProtocol> protocolNamed(const QString& name) {
    for (const RemoteProtocol p : {RemoteProtocol::Ftp, RemoteProtocol::Ftps, RemoteProtocol::Sftp})
        if (name.trimmed().compare(protocolName(p), Qt::CaseInsensitive) == 0) return p;
    return std::nullopt;
}

int defaultPort(RemoteProtocol protocol) { return protocol == RemoteProtocol::Sftp ? 22 : 21; }

int portOf(const PublishTarget& target) { return target.port != 0 ? target.port : defaultPort(target.protocol); }

PublishSettings readPublishDefaults(const std::function<QString(const QString&, const QString&)>& value) {
    PublishSettings s;
    // TLS=2 gives FTPS first; a valid PROTOCOL then overrides it, and an unknown or missing one
    // keeps it.
    if (value(QStringLiteral("TLS"), QString()).trimmed() == QStringLiteral("2")) s.protocol = RemoteProtocol::Ftps;
    s.protocol = protocolNamed(value(QStringLiteral("PROTOCOL"), QString())).value_or(s.protocol);
    const QString server = value(QStringLiteral("server"), QString()).trimmed();
    // A server text parseServerAddress does not accept leaves the host empty and the port 0.
    if (const std::optional<ServerAddress> address = parseServerAddress(server)) {
        s.host = address->host;
        s.port = address->port;
    }
    bool ok = false;
    const int port = value(QStringLiteral("PORT"), QString()).trimmed().toInt(&ok);
    // A valid PORT overrides the port taken from "server"; for example, "server=host:2121" with
    // "PORT=990" gives 990.
    if (ok && port > 0 && port <= 65535) s.port = port;
    s.userName = value(QStringLiteral("USER"), s.userName);
    s.remoteFolder = value(QStringLiteral("REMOTE_FOLDER"), s.remoteFolder);
    // PASSIVE and DELETE_REMOVED change only for "1" or "0".
    s.passive = switchValue(value(QStringLiteral("PASSIVE"), QString()), s.passive);
    s.deleteRemoved = switchValue(value(QStringLiteral("DELETE_REMOVED"), QString()), s.deleteRemoved);
    s.keyFile = value(QStringLiteral("KEY_FILE"), s.keyFile);
    return s;
}

PublishSettings readPublishDefaults(const CINIFile& settingsFile) {
    return readPublishDefaults([&settingsFile](const QString& key, const QString& fallback) {
        return settingsFile.getStringValue(QStringLiteral("FTP"), key, fallback);
    });
}

PublishSettings loadPublishSettings(const QSettings& store, const PublishSettings& defaults) {
    PublishSettings s = defaults;
    for (const Field& f : fields()) {
        // Keys carry the group prefix, such as "Publish/port". Fields missing from the store keep
        // the default instead of being set from an empty QVariant.
        const QString key = kGroup + QLatin1Char('/') + QLatin1String(f.key);
        if (store.contains(key)) f.set(s, store.value(key));
    }
    return s;
}

void savePublishSettings(QSettings& store, const PublishSettings& settings, const PublishSettings& defaults) {
    store.beginGroup(kGroup);
    for (const Field& f : fields()) {
        const QString key = QLatin1String(f.key);
        // Compares the stored forms. An author's port 21 against a default of 21 removes the key,
        // so a later change of the default reaches it.
        if (f.get(settings) == f.get(defaults))
            store.remove(key);
        else
            store.setValue(key, f.get(settings));
    }
    store.endGroup();
    // sync() writes the file at once instead of waiting for the QSettings object to go away.
    store.sync();
}

QString userSettingsFile(const ProgramFolder& program) {
    return QDir(program.userDataPath).filePath(QStringLiteral("user-settings.ini"));
}

PublishSettings currentPublishSettings(const ProgramFolder& program) {
    // Opened read-only; a missing file contains no keys, so the defaults stand unchanged.
    const QSettings store(userSettingsFile(program), QSettings::IniFormat);
    return loadPublishSettings(store, programDefaults(program));
}

void keepPublishSettings(const ProgramFolder& program, const PublishSettings& settings) {
    QSettings store(userSettingsFile(program), QSettings::IniFormat);
    savePublishSettings(store, settings, programDefaults(program));
}
