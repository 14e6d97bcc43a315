#include "core/ftp/ssh_key_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <optional>

namespace {

// Key files are a few kilobytes; the header and the cipher name lie at the
// start.
constexpr qint64 kReadLimit = 64 * 1024;

constexpr char kOpenSshBegin[] = "-----BEGIN OPENSSH PRIVATE KEY-----";
constexpr char kOpenSshMagic[] = "openssh-key-v1";  // followed by its NUL

// The cipher an OpenSSH-format key names ("none" when not encrypted);
// nothing when the body cannot be read.
std::optional<QByteArray> openSshCipher(const QByteArray& text) {
    const qsizetype begin = text.indexOf(kOpenSshBegin) + qsizetype(sizeof kOpenSshBegin) - 1;
    const qsizetype end = text.indexOf("-----END", begin);
    if (end < 0) return std::nullopt;
    QByteArray base64 = text.mid(begin, end - begin);
    base64.replace('\n', "").replace('\r', "").replace(' ', "").replace('\t', "");
    const QByteArray body = QByteArray::fromBase64(base64);
    const qsizetype magic = sizeof kOpenSshMagic;  // with the NUL
    if (body.size() < magic + 4 || !body.startsWith(QByteArray(kOpenSshMagic, magic))) return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(body.constData() + magic);
    if (length > static_cast<quint32>(body.size() - magic - 4)) return std::nullopt;
    return body.mid(magic + 4, static_cast<qsizetype>(length));
}

}  // namespace

SshKeyFileKind inspectSshKeyFile(const QString& keyFile) {
    if (!QFileInfo::exists(keyFile)) return SshKeyFileKind::Missing;
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly)) return SshKeyFileKind::Unreadable;
    const QByteArray text = f.read(kReadLimit);
    if (text.contains(kOpenSshBegin)) {
        const auto cipher = openSshCipher(text);
        if (!cipher) return SshKeyFileKind::NotPrivateKey;
        return *cipher == "none" ? SshKeyFileKind::Plain : SshKeyFileKind::Encrypted;
    }
    if (!text.contains("-----BEGIN ") || !text.contains(" PRIVATE KEY-----"))
        return SshKeyFileKind::NotPrivateKey;
    const bool encrypted =
        text.contains("-----BEGIN ENCRYPTED PRIVATE KEY-----") || text.contains("Proc-Type: 4,ENCRYPTED");
    return encrypted ? SshKeyFileKind::Encrypted : SshKeyFileKind::Plain;
}

bool keyNeedsPassphrase(const QString& keyFile) {
    return inspectSshKeyFile(keyFile) == SshKeyFileKind::Encrypted;
}
