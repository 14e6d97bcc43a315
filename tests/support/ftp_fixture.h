#pragma once

#include "core/ftp/ftp_settings.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// Short timeouts, so a test that meets a silent server ends quickly.
inline FtpSettings quickFtpSettings() {
    FtpSettings s;
    s.connectTimeoutSeconds = 2;
    s.idleTimeoutSeconds = 2;
    return s;
}

// A real server on loopback with the account "tester" / "s3cret" whose home
// is `home`, and the notification account with the default credentials
// whose home is `notifyHome`.
class FtpServerFixture : public ::testing::Test {
protected:
    explicit FtpServerFixture(FtpTestServer::Encoding encoding = FtpTestServer::Encoding::Utf8)
        : server({{QStringLiteral("tester"), QStringLiteral("s3cret"), home.path()},
                  {FtpSettings().notifyUser, FtpSettings().notifyPassword, notifyHome.path()}},
                 encoding) {}

    void SetUp() override { ASSERT_TRUE(server.running()) << server.failure().toStdString(); }

    // The commands of one kind the server received ("STOR", "EPSV"...).
    [[nodiscard]] int countCommands(const QString& verb) const {
        int n = 0;
        for (const QString& c : server.commands())
            if (c == verb || c.startsWith(verb + QLatin1Char(' '))) ++n;
        return n;
    }

    TempDir home;
    TempDir notifyHome;
    FtpTestServer server;
    FtpSettings settings = quickFtpSettings();
};
