/*
 * Reads and extends OpenSSH known hosts files. knownHostEntries keeps a line only when its host
 * field takes in the looked-up name, either by patterns or by a salted hash, and its base64 key
 * decodes to a blob that names the type the line states. matchKnownHost then weighs a server's key
 * against those entries. appendKnownHost writes one plain-name line, creating an owner-only folder
 * and file when missing. Key types and fingerprints are read straight from the key blob.
 */
#include "core/ftp/known_hosts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QtEndian>
#include <cctype>
#include <optional>

namespace {

constexpr int kSshPort = 22;
constexpr int kSha1Length = 20;

// `name` against one pattern with OpenSSH's wildcards: '*' any run, '?' one
// character.
bool wildcardMatch(const QByteArray& pattern, const QByteArray& name) {
    // Matching with backtracking to the last '*': starAt remembers the star and resumeAt the name
    // position it covers up to, and on a mismatch the star takes one more character. Example:
    // pattern "a*c" against "abc": 'a' matches, '*' sets resumeAt 1, 'c' fails on 'b', the star
    // takes 'b', then 'c' matches.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<QByteArray> decodeBase64(const QByteArray& text) {
    // With AbortOnBase64DecodingErrors, malformed text gives nothing rather than partial bytes, so
    // such lines are dropped.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

// "|1|<salt>|<hash>": the HMAC-SHA1 of the name, keyed with the salt.
bool hashedNameMatches(const QByteArray& field, const QByteArray& name) {
    // "|1|salt|hash" splits into four parts; the first is empty.
    const QList<QByteArray> parts = field.split('|');
    if (parts.size() != 4) return false;
    const auto salt = decodeBase64(parts[2]);
    const auto hash = decodeBase64(parts[3]);
    // Salt and hash must both be 20 bytes, the length of SHA-1; anything else never matches.
    if (!salt || !hash || salt->size() != kSha1Length || hash->size() != kSha1Length) return false;
    return QMessageAuthenticationCode::hash(name, *salt, QCryptographicHash::Sha1) == *hash;
}

// A comma-separated pattern list: some pattern takes the name in and no
// negated one ("!pattern") does.
bool hostFieldMatches(const QByteArray& field, const QByteArray& name) {
    if (field.startsWith("|1|")) return hashedNameMatches(field, name);
    bool taken = false;
    for (QByteArray pattern : field.split(',')) {
        const bool negated = pattern.startsWith('!');
        if (negated) pattern.remove(0, 1);
        // `name` arrives lower-cased through knownHostName, so lowering the pattern makes the
        // comparison case-insensitive. A matching negated pattern rejects the name wherever it
        // stands in the list.
        if (!wildcardMatch(pattern.toLower(), name)) continue;
        if (negated) return false;
        taken = true;
    }
    return taken;
}

std::optional<KnownHostEntry::Marker> markerOf(const QByteArray& word) {
    if (word == "@revoked") return KnownHostEntry::Marker::Revoked;
    if (word == "@cert-authority") return KnownHostEntry::Marker::CertAuthority;
    return std::nullopt;
}

// The entry one line holds for `name`; nothing for comments, other hosts
// and lines that cannot be read.
std::optional<KnownHostEntry> entryOf(const QByteArray& line, const QByteArray& name) {
    // simplified() drops the line end and folds runs of blanks, so fields split on single blanks;
    // comment fields after the key are ignored.
    QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.isEmpty() || fields[0].isEmpty() || fields[0].startsWith('#')) return std::nullopt;
    KnownHostEntry entry;
    if (fields[0].startsWith('@')) {
        const auto marker = markerOf(fields.takeFirst());
        if (!marker) return std::nullopt;
        entry.marker = *marker;
    }
    // A line needs at least host patterns, key type and key. Comparing the blob's own type with
    // the written one drops lines whose third field is not an SSH key blob.
    if (fields.size() < 3 || !hostFieldMatches(fields[0], name)) return std::nullopt;
    const auto blob = decodeBase64(fields[2]);
    if (!blob || sshKeyType(*blob) != fields[1]) return std::nullopt;
    entry.keyType = fields[1];
    entry.keyBlob = *blob;
    return entry;
}

// A host name that a line can hold as a plain name: no pattern, separator
// or marker characters.
bool isPlainHostName(const QString& host) {
    if (host.isEmpty()) return false;
    for (const QChar c : host)
        if (!c.isLetterOrNumber() && !QStringLiteral(".-_:%").contains(c)) return false;
    return true;
}

Status createPrivateFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return succeeded();
    const QFileInfo info(folder);
    // mkpath makes the parents with default permissions; only the last folder is created with
    // owner-only rights.
    if (!QDir().mkpath(info.absolutePath()) ||
        !QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return Failure{QStringLiteral("フォルダー %1 を作れません").arg(QDir::toNativeSeparators(folder))};
    return succeeded();
}

}  // namespace

QList<KnownHostEntry> knownHostEntries(QIODevice& text, const QString& host, int port) {
    const QByteArray name = knownHostName(host, port).toUtf8();
    QList<KnownHostEntry> entries;
    while (!text.atEnd())
        if (auto entry = entryOf(text.readLine(), name)) entries << *entry;
    return entries;
}

KnownHostMatch matchKnownHost(const QList<KnownHostEntry>& entries, const QByteArray& keyBlob) {
    const QByteArray type = sshKeyType(keyBlob);
    KnownHostMatch match = KnownHostMatch::NotListed;
    for (const KnownHostEntry& e : entries) {
        // A revoked entry with this very key wins at once, whatever other lines say and whatever
        // their type.
        if (e.marker == KnownHostEntry::Marker::Revoked && e.keyBlob == keyBlob)
            return KnownHostMatch::Revoked;
        // @cert-authority entries and revoked entries for other keys take no part in the plain
        // comparison, and neither do entries of another key type.
        if (e.marker != KnownHostEntry::Marker::None || e.keyType != type) continue;
        // Listed beats OtherKey in any order: one line with another key and a later line with this
        // key give Listed.
        if (e.keyBlob == keyBlob)
            match = KnownHostMatch::Listed;
        else if (match == KnownHostMatch::NotListed)
            match = KnownHostMatch::OtherKey;
    }
    return match;
}

QString knownHostName(const QString& host, int port) {
    const QString name = host.toLower();
    // Port 0 counts as the SSH port, so both give the bare name.
    if (port == 0 || port == kSshPort) return name;
    return QStringLiteral("[%1]:%2").arg(name).arg(port);
}

QByteArray sshKeyType(const QByteArray& keyBlob) {
    if (keyBlob.size() < 4) return {};
    // The blob starts with a 4-byte big-endian length followed by that many bytes of type name.
    const quint32 length = qFromBigEndian<quint32>(keyBlob.constData());
    // The length must fit in what follows; for example, a 15-byte blob with length 11 gives bytes
    // 4 to 14 as the type.
    if (length == 0 || length > static_cast<quint32>(keyBlob.size() - 4)) return {};
    const QByteArray type = keyBlob.mid(4, static_cast<qsizetype>(length));
    for (const char c : type)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '@' && c != '.') return {};
    return type;
}

QString sshFingerprint(const QByteArray& keyBlob) {
    const QByteArray digest = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

Status appendKnownHost(const QString& file, const QString& host, int port, const QByteArray& keyBlob) {
    const QByteArray type = sshKeyType(keyBlob);
    if (type.isEmpty()) return Failure{QStringLiteral("ホスト鍵を読み取れません")};
    if (!isPlainHostName(host))
        return Failure{QStringLiteral("サーバー名 %1 は既知のホストに登録できません").arg(host)};
    if (Status folder = createPrivateFolder(QFileInfo(file).absolutePath()); !folder.ok()) return folder;

    QFile f(file);
    const QString shown = QDir::toNativeSeparators(file);
    // ReadWrite lets the last byte be checked; Append keeps existing lines untouched. The
    // owner-only permissions apply only when the file is created.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Failure{QStringLiteral("%1 に書き込めません: %2").arg(shown, f.errorString())};
    QByteArray line = knownHostName(host, port).toUtf8() + ' ' + type + ' ' + keyBlob.toBase64() + '\n';
    // A last line without its line end would run into ours.
    if (f.size() > 0 && f.seek(f.size() - 1) && f.read(1) != "\n") line.prepend('\n');
    if (f.write(line) != line.size() || !f.flush())
        return Failure{QStringLiteral("%1 に書き込めません: %2").arg(shown, f.errorString())};
    return succeeded();
}
