#include "core/ftp/publish_settings.h"

#include "core/formats/ini_file.h"
#include "core/ftp/certificate_trust.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

// The defaults as read from a settings file whose section "FTP" holds `lines`.
PublishSettings defaultsFrom(const QByteArray& lines) {
    const TempDir dir;
    CINIFile settingsFile;
    settingsFile.iniFileName = dir.write("Tavrel.ini", "[FTP]\r\n" + lines);
    return readPublishDefaults(settingsFile);
}

TEST(PublishDefaults, TheSettingsFileSectionFillsEveryValue) {
    const PublishSettings none = defaultsFrom("server=\r\n");
    EXPECT_EQ(none, PublishSettings());
    EXPECT_TRUE(none.passive) << "passive mode is on unless switched off";
    EXPECT_FALSE(none.deleteRemoved) << "nothing is deleted unless asked for";

    const PublishSettings s = defaultsFrom(
        "server=files.example.jp:2121\r\nprotocol=sftp\r\nUSER=alice\r\nREMOTE_FOLDER=public_html/comics\r\n"
        "PASSIVE=0\r\nDELETE_REMOVED=1\r\nKEY_FILE=/home/alice/.ssh/id_ed25519\r\n");
    EXPECT_EQ(s.host, "files.example.jp");
    EXPECT_EQ(s.port, 2121);
    EXPECT_EQ(s.protocol, RemoteProtocol::Sftp);
    EXPECT_EQ(s.userName, "alice");
    EXPECT_EQ(s.remoteFolder, "public_html/comics");
    EXPECT_FALSE(s.passive);
    EXPECT_TRUE(s.deleteRemoved);
    EXPECT_EQ(s.keyFile, "/home/alice/.ssh/id_ed25519");
}

TEST(PublishDefaults, OddValuesKeepTheBuiltInOnes) {
    struct Case {
        QByteArray section;
        PublishSettings expected;
    };
    PublishSettings ftps;
    ftps.protocol = RemoteProtocol::Ftps;
    PublishSettings v6;
    v6.host = "::1";
    v6.port = 990;
    PublishSettings portKey;
    portKey.host = "example.jp";
    portKey.port = 8021;
    const Case cases[] = {
        {"TLS=2\r\n", ftps},                                 // explicit TLS required
        {"TLS=2\r\nPROTOCOL=FTP\r\n", PublishSettings()},  // a named protocol wins
        {"PROTOCOL=gopher\r\n", PublishSettings()},
        {"server=bad host name\r\n", PublishSettings()},
        {"server=host:99999\r\n", PublishSettings()},
        {"server=[::1]:990\r\n", v6},
        {"server=example.jp\r\nPORT=8021\r\n", portKey},
        {"PORT=-4\r\nPASSIVE=yes\r\nDELETE_REMOVED=2\r\n", PublishSettings()},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultsFrom(c.section), c.expected) << c.section.toStdString();
}

class UserSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    QString file = dir.file("user/user-settings.ini");
};

TEST_F(UserSettingsTest, WhatTheAuthorSetRoundTripsAndTheRestFollowsTheSettingsFile) {
    CINIFile ini;
    ini.iniFileName = dir.write("Tavrel.ini", "[FTP]\r\nserver=old.example.jp\r\nUSER=team\r\n");
    PublishSettings mine = readPublishDefaults(ini);
    mine.userName = "alice";
    mine.protocol = RemoteProtocol::Ftps;
    mine.port = 2990;
    mine.passive = false;
    {
        QSettings store(file, QSettings::IniFormat);
        savePublishSettings(store, mine, readPublishDefaults(ini));
    }
    const QString written = QString::fromUtf8(readAll(file));
    EXPECT_FALSE(written.contains("old.example.jp")) << "a value left alone is not frozen: " << written.toStdString();

    ASSERT_TRUE(ini.putKey("FTP", "server", "new.example.jp"));
    const QSettings store(file, QSettings::IniFormat);
    const PublishSettings read = loadPublishSettings(store, readPublishDefaults(ini));
    PublishSettings expected = mine;
    expected.host = "new.example.jp";
    EXPECT_EQ(read, expected) << "the changed settings file applies without a restart";

    // Setting a value back to the default forgets it.
    QSettings again(file, QSettings::IniFormat);
    savePublishSettings(again, readPublishDefaults(ini), readPublishDefaults(ini));
    again.sync();
    EXPECT_TRUE(again.allKeys().isEmpty()) << again.allKeys().join(' ').toStdString();
}

TEST_F(UserSettingsTest, TheTargetCarriesNoPasswordAndAKeyFileOnlyForSftp) {
    PublishSettings s;
    s.host = "example.jp";
    s.userName = "alice";
    s.keyFile = "/k";
    EXPECT_TRUE(s.target().password.isEmpty());
    EXPECT_TRUE(s.target().keyFile.isEmpty());
    s.protocol = RemoteProtocol::Sftp;
    EXPECT_EQ(s.target().keyFile, "/k");
    EXPECT_EQ(s.target().userName, "alice");
}

TEST_F(UserSettingsTest, ATrustedCertificateBelongsToOneServer) {
    PublishTarget server;
    server.protocol = RemoteProtocol::Ftps;
    server.host = "Files.Example.jp";
    const QByteArray pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    {
        QSettings store(file, QSettings::IniFormat);
        trustCertificate(store, server, pem);
    }
    const QSettings store(file, QSettings::IniFormat);
    struct Case {
        const char* what;
        std::function<void(PublishTarget&)> change;
        bool trusted;
    };
    const Case cases[] = {
        {"the same server", [](PublishTarget&) {}, true},
        {"its own port written out", [](PublishTarget& t) { t.port = 21; }, true},
        {"the host in other case", [](PublishTarget& t) { t.host = "files.example.JP"; }, true},
        {"another port", [](PublishTarget& t) { t.port = 2121; }, false},
        {"another host", [](PublishTarget& t) { t.host = "example.jp"; }, false},
        {"plain FTP", [](PublishTarget& t) { t.protocol = RemoteProtocol::Ftp; }, false},
        {"a host reaching into other keys", [](PublishTarget& t) { t.host = "files.example.jp 21/.."; }, false},
    };
    for (const Case& c : cases) {
        PublishTarget t = server;
        c.change(t);
        EXPECT_EQ(trustedCertificate(store, t), c.trusted ? pem : QByteArray()) << c.what;
    }
}

}  // namespace
