/*
 * Checks how readFtpSettings turns key lookups into FtpSettings, and checks the RemotePath helpers
 * that parse server addresses, resolve folder names, build ftp URLs and trim reply text. readFrom
 * feeds a fixed map through the lookup callback and returns the callback's fallback for absent
 * keys, so each test can state the stored settings as a map.
 */
#include "core/ftp/ftp_settings.h"
#include "core/ftp/remote_path.h"

#include <gtest/gtest.h>

#include <map>

namespace {

FtpSettings readFrom(const std::map<QString, QString>& file) {
    return readFtpSettings([&](const QString& key, const QString& fallback) {
        const auto it = file.find(key);
        return it == file.end() ? fallback : it->second;
    });
}

// An empty store yields the defaults: passive mode, UTF-8 names, TLS off and no notify account.
// The timeouts only need to be positive.
TEST(FtpSettings, MissingKeysGiveTheDefaults) {
    const FtpSettings s = readFrom({});
    EXPECT_EQ(s.server, "");
    EXPECT_EQ(s.browser, "explorer");
    EXPECT_TRUE(s.passive);
    EXPECT_EQ(s.encoding, FtpNameEncoding::Utf8);
    EXPECT_EQ(s.tls, FtpTls::Off);
    EXPECT_EQ(s.notifyUser, "") << "no account is built in";
    EXPECT_EQ(s.notifyPassword, "");
    EXPECT_GT(s.connectTimeoutSeconds, 0);
    EXPECT_GT(s.idleTimeoutSeconds, 0);
}

// Valid values override the defaults, and 'cp932' is accepted in lower case. A negative
// IDLE_TIMEOUT falls back to the default while CONNECT_TIMEOUT 5 is kept. TLS '2' maps to
// Required.
TEST(FtpSettings, ValuesAreReadAndNonsenseKeepsTheDefault) {
    const FtpSettings s = readFrom({{"server", "ftp.example.jp"},
                                    {"ENCODING", "cp932"},
                                    {"TLS", "2"},
                                    {"CONNECT_TIMEOUT", "5"},
                                    {"IDLE_TIMEOUT", "-3"},
                                    {"NOTIFY_USER", "svc"},
                                    {"NOTIFY_PASSWORD", "pw"}});
    EXPECT_EQ(s.server, "ftp.example.jp");
    EXPECT_EQ(s.encoding, FtpNameEncoding::Cp932);
    EXPECT_EQ(s.tls, FtpTls::Required);
    EXPECT_EQ(s.connectTimeoutSeconds, 5);
    EXPECT_EQ(s.idleTimeoutSeconds, FtpSettings().idleTimeoutSeconds);
    EXPECT_EQ(s.notifyUser, "svc");
    EXPECT_EQ(s.notifyPassword, "pw");

    // Each unknown value keeps its own field's default (TLS '7' gives Off, 'EUC-JP' gives Utf8),
    // and TLS '1' maps to WhenOffered.
    EXPECT_EQ(readFrom({{"TLS", "7"}, {"ENCODING", "EUC-JP"}}).tls, FtpTls::Off);
    EXPECT_EQ(readFrom({{"ENCODING", "EUC-JP"}}).encoding, FtpNameEncoding::Utf8);
    EXPECT_EQ(readFrom({{"TLS", "1"}}).tls, FtpTls::WhenOffered);
}

// Port 0 in the table means no port was given. A port must be plain decimal digits and not 0. IPv6
// hosts may come bracketed, with or without a port, or bare, in which case their colons are not
// read as a port separator. '@', blanks, '/', an unclosed bracket, text after ']' and an empty
// host are refused.
TEST(RemotePath, ServerAddresses) {
    struct Case {
        QString text;
        bool valid;
        QString host;
        int port;
    };
    const Case cases[] = {
        {"ftp.example.jp", true, "ftp.example.jp", 0},
        {"127.0.0.1:2121", true, "127.0.0.1", 2121},
        {"[::1]:21", true, "::1", 21},
        {"[::1]", true, "::1", 0},
        {"::1", true, "::1", 0},
        {"host:0", false, "", 0},
        {"host:+21", false, "", 0},
        {"host:ab", false, "", 0},
        {"user@host", false, "", 0},
        {"host name", false, "", 0},
        {"host/x", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {":21", false, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<ServerAddress> a = parseServerAddress(c.text);
        ASSERT_EQ(a.has_value(), c.valid) << c.text.toStdString();
        if (!a) continue;
        EXPECT_EQ(a->host, c.host) << c.text.toStdString();
        EXPECT_EQ(a->port, c.port) << c.text.toStdString();
    }
}

// An absolute name replaces the folder, and '..' climbs but never above '/'. '.', doubled slashes
// and trailing slashes are dropped.
TEST(RemotePath, NamesResolveAgainstTheCurrentFolder) {
    EXPECT_EQ(resolveRemotePath("/", "a"), "/a");
    EXPECT_EQ(resolveRemotePath("/a/b", "c d"), "/a/b/c d");
    EXPECT_EQ(resolveRemotePath("/a/b", ".."), "/a");
    EXPECT_EQ(resolveRemotePath("/a", "../.."), "/");
    EXPECT_EQ(resolveRemotePath("/a", "./x//y/"), "/a/x/y");
    EXPECT_EQ(resolveRemotePath("/a", "/z"), "/z");
}

// Port 0 is left out of the URL, and an IPv6 host is bracketed. Blanks, slashes (the leading one
// included), '#' and '?' in the path are percent-encoded, so none of them is read as URL syntax.
TEST(RemotePath, UrlsCarryEveryPathByteEncoded) {
    EXPECT_EQ(remoteUrl({"127.0.0.1", 2121}, QByteArray()), "ftp://127.0.0.1:2121/");
    EXPECT_EQ(remoteUrl({"::1", 0}, "/a b/#?.jpg"), "ftp://[::1]/%2Fa%20b%2F%23%3F.jpg");
}

// Only the tail is trimmed: NUL, tab, blank, CR and LF go, while a leading blank stays. left(5)
// first cuts ' a b\t\0x' down to ' a b\t'.
TEST(RemotePath, TrimTrailingControls) {
    EXPECT_EQ(trimTrailingControls(QStringLiteral("226 Done.\r\n")), "226 Done.");
    EXPECT_EQ(trimTrailingControls(QString(QChar(u'\0')) + "\t \r\n"), "");
    EXPECT_EQ(trimTrailingControls(QStringLiteral(" a b\t\0x").left(5)), " a b");
}

}  // namespace
