#pragma once

#include "core/ftp/ftp_settings.h"
#include "core/ftp/publish_target.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

// Short timeouts, so a test that meets a silent server ends quickly.
inline FtpSettings quickFtpSettings() {
    FtpSettings s;
    s.connectTimeoutSeconds = 2;
    s.idleTimeoutSeconds = 2;
    return s;
}

// The uploads' working copies still below the temporary folder.
inline QStringList workingCopiesLeft() {
    QStringList left;
    QDirIterator it(QDir::tempPath(), {QStringLiteral("tavrel-upload-*")}, QDir::Dirs | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) left << it.next();
    return left;
}

// Rewrites the file with `bytes` and a time a few seconds ahead, as an edit
// made after the last upload leaves it (an upload in the same second could
// not tell the two times apart).
inline void rewriteLater(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
}

// The posting notification's account on the test servers; the settings
// name none unless a test sets it.
inline const QString kNotifyUser = QStringLiteral("notifier");
inline const QString kNotifyPassword = QStringLiteral("n0tify-pw");

// A real server on loopback with the account "tester" / "s3cret" whose home
// is `home`, and the notification account whose home is `notifyHome`.
class FtpServerFixture : public ::testing::Test {
protected:
    explicit FtpServerFixture(FtpTestServer::Options options = {})
        : server({{QStringLiteral("tester"), QStringLiteral("s3cret"), home.path()},
                  {kNotifyUser, kNotifyPassword, notifyHome.path()}},
                 options) {}
    explicit FtpServerFixture(FtpTestServer::Encoding encoding)
        : FtpServerFixture(FtpTestServer::Options{.encoding = encoding}) {}

    void SetUp() override { ASSERT_TRUE(server.running()) << server.failure().toStdString(); }

    // The commands of one kind the server received ("STOR", "EPSV"...).
    [[nodiscard]] int countCommands(const QString& verb) const {
        int n = 0;
        for (const QString& c : server.commands())
            if (c == verb || c.startsWith(verb + QLatin1Char(' '))) ++n;
        return n;
    }

    // The account "tester" on this server, over plain FTP.
    [[nodiscard]] PublishTarget testerTarget() const {
        PublishTarget t;
        t.host = QStringLiteral("127.0.0.1");
        t.port = server.port();
        t.userName = QStringLiteral("tester");
        t.password = QStringLiteral("s3cret");
        return t;
    }

    TempDir home;
    TempDir notifyHome;
    FtpTestServer server;
    FtpSettings settings = quickFtpSettings();
};
