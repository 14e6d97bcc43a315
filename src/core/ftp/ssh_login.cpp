#include "core/ftp/ssh_login.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "core/ftp/curl_library.h"
#include "core/ftp/known_hosts.h"
#include "core/ftp/publish_settings.h"
#include "core/project/working_folder.h"

namespace {

// The key files OpenSSH offers by default, in its order.
constexpr const char* kDefaultKeyNames[] = {"id_ed25519", "id_ecdsa", "id_rsa"};

// The host key types libcurl can ask for, in OpenSSH's order of preference.
// Not RSA: for it libcurl asks for the SHA-1 signature alone, which current
// servers refuse, so the handshake would fail.
constexpr const char* kKeyTypePreference[] = {"ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384",
                                              "ecdsa-sha2-nistp521"};

// No key has this MD5 fingerprint: a libcurl without the host key callback
// then refuses every host instead of trusting it.
constexpr char kNoKeyMd5[] = "00000000000000000000000000000000";

QString sshFolder() {
    return QDir::homePath() + QStringLiteral("/.ssh");
}

bool agentAvailable() {
    return !qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK");
}

bool usesAgent(const PublishTarget& target) {
    return target.keyFile.isEmpty() && agentAvailable();
}

QList<KnownHostEntry> knownEntries(const SshHostKeyCheck& check) {
    QList<KnownHostEntry> entries;
    for (const QString& path : check.knownHostsFiles) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) entries << knownHostEntries(f, check.host, check.port);
    }
    return entries;
}

SshHostKeyCheck::Verdict verdictOf(KnownHostMatch match) {
    switch (match) {
        case KnownHostMatch::Listed:
            return SshHostKeyCheck::Verdict::Known;
        case KnownHostMatch::NotListed:
            return SshHostKeyCheck::Verdict::Unknown;
        case KnownHostMatch::OtherKey:
        case KnownHostMatch::Revoked:
            break;
    }
    return SshHostKeyCheck::Verdict::Changed;
}

// libcurl's host key callback: records the key and accepts it only when the
// known hosts list it or the author accepted exactly this one.
int onHostKey(void* data, int /*keyType*/, const char* key, size_t length) {
    auto& check = *static_cast<SshHostKeyCheck*>(data);
    const QByteArray blob(key, static_cast<qsizetype>(length));
    check.keyType = QString::fromLatin1(sshKeyType(blob));
    check.fingerprint = sshFingerprint(blob);
    check.keyBase64 = blob.toBase64();
    check.verdict = verdictOf(matchKnownHost(knownEntries(check), blob));
    const bool accepted =
        check.verdict == SshHostKeyCheck::Verdict::Known ||
        (check.verdict == SshHostKeyCheck::Verdict::Unknown && !check.acceptedFingerprint.isEmpty() &&
         check.fingerprint == check.acceptedFingerprint);
    return accepted ? CURLKHMATCH_OK : CURLKHMATCH_MISMATCH;
}

// The known hosts line that makes libcurl ask for the key type the host is
// known by: libssh2 takes the first type of its own list that the server
// offers, which may be one the author never saw. Empty when the host is
// not known. libcurl matches the name as the URL gives it.
QByteArray keyTypeHint(const SshHostKeyCheck& check) {
    const QList<KnownHostEntry> entries = knownEntries(check);
    const QString name = check.port == defaultPort(RemoteProtocol::Sftp)
                             ? check.host
                             : QStringLiteral("[%1]:%2").arg(check.host).arg(check.port);
    for (const char* type : kKeyTypePreference)
        for (const KnownHostEntry& e : entries)
            if (e.marker == KnownHostEntry::Marker::None && e.keyType == type)
                return name.toUtf8() + ' ' + e.keyType + ' ' + e.keyBlob.toBase64() + '\n';
    return {};
}

std::shared_ptr<QTemporaryFile> writeHint(const QByteArray& hint) {
    const Outcome<QString> folder = prepareWorkingFolder();
    if (!folder.ok()) return nullptr;
    auto file = std::make_shared<QTemporaryFile>(folder.value() + QStringLiteral("known-host-XXXXXX"));
    if (!file->open() || file->write(hint) != hint.size() || !file->flush()) return nullptr;
    return file;
}

// Chooses the hint once per host: every request of a connection sets the
// options again, and the known hosts need not be read for each file sent.
void applyKeyTypeHint(const CurlApi& api, CURL* h, SshHostKeyCheck& check) {
    const QString hostPort = QStringLiteral("%1:%2").arg(check.host).arg(check.port);
    if (check.keyTypeHintFor != hostPort) {
        check.keyTypeHintFor = hostPort;
        const QByteArray hint = keyTypeHint(check);
        check.keyTypeHint = hint.isEmpty() ? nullptr : writeHint(hint);
    }
    if (check.keyTypeHint)
        api.easy_setopt(h, CURLOPT_SSH_KNOWNHOSTS,
                        QFile::encodeName(check.keyTypeHint->fileName()).constData());
}

void applyHostKeyCheck(const CurlApi& api, CURL* h, const PublishTarget& target, SshHostKeyCheck& check) {
    check.host = target.host;
    check.port = portOf(target);
    check.acceptedFingerprint = target.acceptedHostKey.trimmed();
    check.knownHostsFiles = knownHostsFiles();
    const curl_sshhostkeycallback callback = &onHostKey;
    if (api.easy_setopt(h, CURLOPT_SSH_HOSTKEYFUNCTION, callback) != CURLE_OK)
        api.easy_setopt(h, CURLOPT_SSH_HOST_PUBLIC_KEY_MD5, kNoKeyMd5);
    api.easy_setopt(h, CURLOPT_SSH_HOSTKEYDATA, &check);
    applyKeyTypeHint(api, h, check);
}

}  // namespace

void applySshOptions(CURL* h, const PublishTarget& target, SshHostKeyCheck& check) {
    const CurlApi* api = curlApi();
    if (api == nullptr) return;
    long auth = 0;
    // With no key file set libcurl would guess one (even in the current
    // folder), so the file is named whenever public keys are on.
    if (const QString keyFile = sshKeyFile(target); !keyFile.isEmpty()) {
        auth |= CURLSSH_AUTH_PUBLICKEY;
        api->easy_setopt(h, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(keyFile).constData());
        if (!target.keyPassphrase.isEmpty())
            api->easy_setopt(h, CURLOPT_KEYPASSWD, target.keyPassphrase.toUtf8().constData());
    }
    if (usesAgent(target)) auth |= CURLSSH_AUTH_AGENT;
    if (!target.password.isEmpty()) auth |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    api->easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, auth);
    applyHostKeyCheck(*api, h, target, check);
}

QString sshKeyFile(const PublishTarget& target) {
    if (!target.keyFile.isEmpty()) return target.keyFile;
    for (const char* name : kDefaultKeyNames) {
        const QString path = sshFolder() + QLatin1Char('/') + QLatin1String(name);
        if (QFile::exists(path)) return path;
    }
    return {};
}

QString sshKeyProblem(const PublishTarget& target) {
    const QString file = sshKeyFile(target);
    if (file.isEmpty()) return {};
    const QString shown = QDir::toNativeSeparators(file);
    switch (inspectSshKeyFile(file)) {
        case SshKeyFileKind::Missing:
            return QStringLiteral("鍵ファイル %1 がありません").arg(shown);
        case SshKeyFileKind::Unreadable:
            return QStringLiteral("鍵ファイル %1 を読めません").arg(shown);
        case SshKeyFileKind::NotPrivateKey:
            return QStringLiteral("%1 は秘密鍵のファイルではありません").arg(shown);
        case SshKeyFileKind::Encrypted:
            if (target.keyPassphrase.isEmpty() && !usesAgent(target))
                return QStringLiteral("鍵ファイル %1 にはパスフレーズが必要です").arg(shown);
            break;
        case SshKeyFileKind::Plain:
            break;
    }
    return {};
}

QString knownHostsPath() {
    return sshFolder() + QStringLiteral("/known_hosts");
}

QStringList knownHostsFiles() {
    return {knownHostsPath(), sshFolder() + QStringLiteral("/known_hosts2"),
            QStringLiteral("/etc/ssh/ssh_known_hosts"), QStringLiteral("/etc/ssh/ssh_known_hosts2")};
}

Status rememberHostKey(const QString& host, int port, const SshHostKeyCheck& check, const QString& file) {
    if (check.verdict == SshHostKeyCheck::Verdict::Changed)
        return Failure{QStringLiteral("変わったホスト鍵は登録しません")};
    if (check.verdict == SshHostKeyCheck::Verdict::Known) return succeeded();
    const QByteArray blob = QByteArray::fromBase64(check.keyBase64);
    if (blob.isEmpty()) return Failure{QStringLiteral("登録するホスト鍵がありません")};
    return appendKnownHost(file, host, port, blob);
}
