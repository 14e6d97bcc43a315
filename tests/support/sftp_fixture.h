#pragma once

#include <gtest/gtest.h>

#include "support/sshd_server.h"
#include "support/temp_dir.h"

// A real sshd on loopback that lets a key of the test's own log in, and
// folders of the test's own: `home` (for HOME, so ~/.ssh is the test's),
// `local` to publish from and `remote` to publish into.
class SftpServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        key = makeSshKeyPair(keys.path(), QStringLiteral("id_test"));
        ASSERT_FALSE(key.privateKey.isEmpty());
        server.authorize(key);
    }

    TempDir home;
    TempDir keys;
    TempDir local;
    TempDir remote;
    SshTestServer server;
    SshKeyPair key;
};
