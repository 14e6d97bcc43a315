/*
 * Tests reading and writing OpenSSH known_hosts data. knownHostEntries picks the lines that apply
 * to a host and port, matchKnownHost rates a server key blob against those entries, sshFingerprint
 * and sshKeyType read a blob, and appendKnownHost adds a line to a file. The lookup table runs
 * each line form through matchA, which parses text from memory and checks key A. The append tests
 * confirm their output with ssh-keygen -F, so the files written here must stay readable by
 * OpenSSH.
 */
#include "core/ftp/known_hosts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>

#include "support/qt_printers.h"
#include "support/sshd_server.h"
#include "support/temp_dir.h"

namespace {

// Keys and names as OpenSSH's ssh-keygen made and printed them.
const QByteArray kKeyA = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAINAOmvqh74Kr/1AyLqzsPnVQWCtlpdG6aaN5yHvtEwjs";
const QByteArray kKeyB = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHyWy869/6qjiTnoEYzdB27zi+ixjEPB/eGK2WTEHFkO";
const QByteArray kKeyC =
    "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBBNeuX/vDAfOaXrRKi2x5gJme/"
    "o8Q1Z6at5GK+k+mpMs15iBahswlk9vdvpr/U5oWf8d0dNaPxausclDpKGkzkLo=";
const QString kFingerprintA = QStringLiteral("SHA256:tt9umu5o+GwfhJLmk7kxxCCLqzGUVzTEfEJLG6WgPs0");
const QString kFingerprintC = QStringLiteral("SHA256:9nS91OTHk5440WUz0S/HoD8se3CbwZr+wmP/pgWO28s");
// `ssh-keygen -H` of "example.org" and "[127.0.0.1]:2222" with key A.
const QByteArray kHashedExample = "|1|5YXNpr0AtC5UkPzOnxo1ux0w9jo=|EnZcd31ezucyN3lhwGjMPTKjttg=";
const QByteArray kHashedLoopback2222 = "|1|E0FBD5AJVsJ3ui0ELeT5+kZaRs4=|RuqXDUgES2xiBf7QXDQuIdzK2Sk=";

// Decodes the base64 second field of a public key line into the raw blob that the functions under
// test take.
QByteArray blobOf(const QByteArray& publicLine) {
    return QByteArray::fromBase64(publicLine.split(' ').value(1));
}

// Returns only the permission bits, for example 0600, or 0 when stat fails.
unsigned unixMode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Reads the text through a read-only QBuffer, so knownHostEntries parses from memory the way it
// would parse a file.
QList<KnownHostEntry> entriesIn(QByteArray text, const QString& host, int port) {
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return knownHostEntries(buffer, host, port);
}

KnownHostMatch matchA(const QByteArray& text, const QString& host, int port) {
    return matchKnownHost(entriesIn(text, host, port), blobOf(kKeyA));
}

// One lookup case: the gtest name, the file text, the host and port asked for, and the match
// expected for key A.
struct LookupCase {
    const char* name;
    QByteArray text;
    const char* host;
    int port;
    KnownHostMatch expected;
};

class KnownHostsLookupTest : public ::testing::TestWithParam<LookupCase> {};

// Every case checks key A only. In the damaged-lines case, a line missing its key, bad base64, key
// A's blob under the ssh-rsa name, the numeric key form, a blank line and a short hash all fail to
// count as key A. Only the final key B line decides, which gives OtherKey.
TEST_P(KnownHostsLookupTest, FindsKeyA) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(matchA(c.text, QString::fromLatin1(c.host), c.port), c.expected);
}

using M = KnownHostMatch;

// The cases fix the matching rules. Port 0 stands for 22, a bare name applies to port 22 only, and
// [name]:port applies only to that port. Names ignore case, '*' matches, '?' matches exactly one
// character and '!' excludes. Hashed names include the port and need the right salt. A different
// key of the same type is OtherKey, while a key of another type is ignored. A listed key outranks
// an older one. @revoked applies only to its own hosts and key. @cert-authority and unknown
// markers are never host keys.
INSTANTIATE_TEST_SUITE_P(
    Lines, KnownHostsLookupTest,
    ::testing::Values(
        LookupCase{"Plain", "example.org " + kKeyA + " a comment\n", "example.org", 22, M::Listed},
        LookupCase{"PortZeroIsTheSshPort", "example.org " + kKeyA + "\n", "example.org", 0, M::Listed},
        LookupCase{"NamesIgnoreCase", "Example.ORG " + kKeyA + "\n", "EXAMPLE.org", 22, M::Listed},
        LookupCase{"OtherHost", "example.org " + kKeyA + "\n", "example.com", 22, M::NotListed},
        LookupCase{"Aliases", "web,example.org,192.0.2.1 " + kKeyA + "\n", "192.0.2.1", 22, M::Listed},
        // A name without a port is port 22 only, unlike a check that also
        // tries the bare name for another port.
        LookupCase{"BareNameIsNotAnotherPort", "example.org " + kKeyA + "\n", "example.org", 2222,
                   M::NotListed},
        LookupCase{"BareNameWithOtherKeyIsNotAChangeOnAnotherPort", "example.org " + kKeyB + "\n",
                   "example.org", 2222, M::NotListed},
        LookupCase{"Port", "[example.org]:2222 " + kKeyA + "\n", "example.org", 2222, M::Listed},
        LookupCase{"PortIsExact", "[example.org]:2222 " + kKeyA + "\n", "example.org", 22, M::NotListed},
        LookupCase{"OtherPort", "[example.org]:2222 " + kKeyA + "\n", "example.org", 2223, M::NotListed},
        LookupCase{"Star", "*.example.org " + kKeyA + "\n", "www.example.org", 22, M::Listed},
        LookupCase{"StarNeedsItsDot", "*.example.org " + kKeyA + "\n", "example.org", 22, M::NotListed},
        LookupCase{"QuestionMarkIsOneCharacter", "host?.lan " + kKeyA + "\n", "host12.lan", 22, M::NotListed},
        LookupCase{"QuestionMark", "host?.lan " + kKeyA + "\n", "host1.lan", 22, M::Listed},
        LookupCase{"StarInPortForm", "[*.lan]:2222 " + kKeyA + "\n", "box.lan", 2222, M::Listed},
        LookupCase{"Negated", "*.example.org,!bad.example.org " + kKeyA + "\n", "bad.example.org", 22,
                   M::NotListed},
        LookupCase{"NegationLeavesOthers", "*.example.org,!bad.example.org " + kKeyA + "\n",
                   "good.example.org", 22, M::Listed},
        LookupCase{"Hashed", kHashedExample + ' ' + kKeyA + "\n", "example.org", 22, M::Listed},
        LookupCase{"HashedWithPort", kHashedLoopback2222 + ' ' + kKeyA + "\n", "127.0.0.1", 2222, M::Listed},
        LookupCase{"HashedPortIsExact", kHashedLoopback2222 + ' ' + kKeyA + "\n", "127.0.0.1", 22,
                   M::NotListed},
        LookupCase{"HashedOtherHost", kHashedExample + ' ' + kKeyA + "\n", "example.com", 22, M::NotListed},
        LookupCase{"HashedBadSalt", "|1|c2FsdA==|EnZcd31ezucyN3lhwGjMPTKjttg= " + kKeyA + "\n", "example.org",
                   22, M::NotListed},
        LookupCase{"OtherKeyOfTheType", "example.org " + kKeyB + "\n", "example.org", 22, M::OtherKey},
        LookupCase{"HashedOtherKey", kHashedExample + ' ' + kKeyB + "\n", "example.org", 22, M::OtherKey},
        LookupCase{"ListedKeyWinsOverAnOldOne", "example.org " + kKeyB + "\nexample.org " + kKeyA + "\n",
                   "example.org", 22, M::Listed},
        LookupCase{"OtherTypeOnly", "example.org " + kKeyC + "\n", "example.org", 22, M::NotListed},
        LookupCase{"Revoked", "example.org " + kKeyA + "\n@revoked * " + kKeyA + "\n", "example.org", 22,
                   M::Revoked},
        LookupCase{"RevokedForAnotherHost", "example.org " + kKeyA + "\n@revoked other.org " + kKeyA + "\n",
                   "example.org", 22, M::Listed},
        LookupCase{"OtherKeyRevoked", "example.org " + kKeyA + "\n@revoked * " + kKeyB + "\n", "example.org",
                   22, M::Listed},
        LookupCase{"CertificateAuthorityIsNoHostKey", "@cert-authority *.example.org " + kKeyA + "\n",
                   "www.example.org", 22, M::NotListed},
        LookupCase{"CertificateAuthorityIsNoChange",
                   "@cert-authority * " + kKeyB + "\nexample.org " + kKeyA + "\n", "example.org", 22,
                   M::Listed},
        LookupCase{"UnknownMarker", "@future example.org " + kKeyA + "\n", "example.org", 22, M::NotListed},
        LookupCase{"Comment", "# example.org " + kKeyA + "\n", "example.org", 22, M::NotListed},
        LookupCase{"TabsAndCrLf", "  example.org\t" + kKeyA + "\r\n", "example.org", 22, M::Listed},
        LookupCase{"NoLineEnd", "example.org " + kKeyA, "example.org", 22, M::Listed},
        // Damaged lines are passed over, and the lines after them still count.
        LookupCase{"DamagedLinesSkipped",
                   "example.org\nexample.org ssh-ed25519 !!!\nexample.org ssh-rsa " + kKeyA.split(' ')[1] +
                       "\nexample.org 2048 35 2519138716541\n\n|1|x " + kKeyA + "\nexample.org " + kKeyB +
                       "\n",
                   "example.org", 22, M::OtherKey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnownHostEntries, KeepFileOrderAndMarkers) {
    const QList<KnownHostEntry> entries =
        entriesIn("example.org " + kKeyC + "\n@revoked * " + kKeyB + "\nother.org " + kKeyA +
                      "\nexample.org " + kKeyA + "\n",
                  QStringLiteral("example.org"), 22);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].keyType, "ecdsa-sha2-nistp256");
    EXPECT_EQ(entries[0].keyBlob, blobOf(kKeyC));
    EXPECT_EQ(entries[1].marker, KnownHostEntry::Marker::Revoked);
    EXPECT_EQ(entries[2].keyBlob, blobOf(kKeyA));
}

// Fingerprints take OpenSSH's 'SHA256:' form, and the key type is read from the blob itself rather
// than from a line's first field.
TEST(SshKeyBlob, FingerprintAndTypeAsOpenSshPrintsThem) {
    EXPECT_EQ(sshFingerprint(blobOf(kKeyA)), kFingerprintA);
    // This digest's base64 ends in padding, which OpenSSH leaves off.
    EXPECT_EQ(sshFingerprint(blobOf(kKeyC)), kFingerprintC);
    EXPECT_EQ(sshKeyType(blobOf(kKeyA)), "ssh-ed25519");
    EXPECT_EQ(sshKeyType(blobOf(kKeyC)), "ecdsa-sha2-nistp256");
}

// Each blob breaks the leading length-prefixed name: an empty blob, one too short for the length,
// a cut-off name, a zero length, a length far beyond the data, and a name holding a blank and a
// newline. None of them yields a type.
TEST(SshKeyBlob, MalformedBlobHasNoType) {
    const QByteArray blob = blobOf(kKeyA);
    EXPECT_EQ(sshKeyType({}), QByteArray());
    EXPECT_EQ(sshKeyType(blob.left(3)), QByteArray());
    EXPECT_EQ(sshKeyType(blob.left(10)), QByteArray());  // the name is cut off
    EXPECT_EQ(sshKeyType(QByteArray("\0\0\0\0", 4)), QByteArray());
    EXPECT_EQ(sshKeyType(QByteArray("\xff\xff\xff\xff"
                                    "x",
                                    5)),
              QByteArray());
    EXPECT_EQ(sshKeyType(QByteArray("\0\0\0\x05"
                                    "a b\nc",
                                    9)),
              QByteArray());
}

// Each test gets a fresh temporary home, and file points at .ssh/known_hosts under it, which does
// not exist at the start.
class AppendKnownHostTest : public ::testing::Test {
protected:
    // Whether OpenSSH's own tool finds `name` in the file.
    [[nodiscard]] bool sshKeygenFinds(const QString& name) const {
        // Succeeds only when ssh-keygen exits with 0 and its output holds key A's base64, so an
        // entry found for the name with another key does not count.
        QByteArray out;
        return runSshTool(QStringLiteral("ssh-keygen"),
                          {QStringLiteral("-F"), name, QStringLiteral("-f"), file}, &out) == 0 &&
               out.contains(kKeyA.split(' ')[1]);
    }

    TempDir home;
    QString file = home.file(QStringLiteral(".ssh/known_hosts"));
};

// The first append creates .ssh with mode 0700 and the file with mode 0600. Port 2222 is written
// in the [host]:port form, and ssh-keygen finds the entry only under that form, not under the bare
// address.
TEST_F(AppendKnownHostTest, CreatesPrivateFolderAndFile) {
    const Status s = appendKnownHost(file, QStringLiteral("127.0.0.1"), 2222, blobOf(kKeyA));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(unixMode(home.file(QStringLiteral(".ssh"))), 0700u);
    EXPECT_EQ(unixMode(file), 0600u);
    EXPECT_EQ(readAll(file), "[127.0.0.1]:2222 " + kKeyA + "\n");
    EXPECT_TRUE(sshKeygenFinds(QStringLiteral("[127.0.0.1]:2222")));
    EXPECT_FALSE(sshKeygenFinds(QStringLiteral("127.0.0.1")));
}

// Appending keeps the existing text byte for byte and keeps the file's mode: owner read and write
// plus other read give 0604. A newline is added before the new line when the file lacks a final
// one. The name is written in lower case, and ports 22 and 0 both give the bare form.
TEST_F(AppendKnownHostTest, KeepsWhatTheFileHeld) {
    const QByteArray before = "# mine\n" + kHashedExample + ' ' + kKeyB + " no line end";
    home.write(QStringLiteral(".ssh/known_hosts"), before);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(appendKnownHost(file, QStringLiteral("Example.NET"), 22, blobOf(kKeyA)).ok());
    ASSERT_TRUE(appendKnownHost(file, QStringLiteral("example.net"), 0, blobOf(kKeyC)).ok());
    EXPECT_EQ(readAll(file), before + "\nexample.net " + kKeyA + "\nexample.net " + kKeyC + "\n");
    EXPECT_EQ(unixMode(file), 0604u);
    EXPECT_TRUE(sshKeygenFinds(QStringLiteral("example.net")));
    EXPECT_EQ(matchA(readAll(file), QStringLiteral("example.net"), 22), KnownHostMatch::Listed);
}

// Names that would read as patterns, lists, negations, hashes or extra lines are refused, as is a
// blob whose type name holds a newline. After all these refusals, no file exists.
TEST_F(AppendKnownHostTest, RefusesNamesThatAreNoPlainHostName) {
    for (const QString& host : {QString(), QStringLiteral("a b"), QStringLiteral("evil\n* ssh-ed25519"),
                                QStringLiteral("*.example.org"), QStringLiteral("a,b"), QStringLiteral("!x"),
                                QStringLiteral("|1|x")}) {
        EXPECT_FALSE(appendKnownHost(file, host, 22, blobOf(kKeyA)).ok()) << host.toStdString();
    }
    EXPECT_FALSE(appendKnownHost(file, QStringLiteral("example.org"), 22,
                                 QByteArray("\0\0\0\x03"
                                            "a\nb",
                                            7))
                     .ok());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
