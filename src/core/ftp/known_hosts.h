#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include "core/formats/outcome.h"

// OpenSSH's known hosts files ("host,alias ssh-ed25519 AAAA… comment" lines;
// "[host]:port" for another port than 22; hashed names "|1|salt|hash";
// "@revoked" and "@cert-authority" markers), read the way OpenSSH reads them.

// One key a known hosts line lists for the host looked up.
struct KnownHostEntry {
    enum class Marker { None, Revoked, CertAuthority };
    Marker marker = Marker::None;
    QByteArray keyType;  // "ssh-ed25519"…
    QByteArray keyBlob;  // the decoded key
};

// The entries of `text` whose host patterns take in `host`:`port`, in file
// order. Lines that are malformed or in the old key format are skipped.
[[nodiscard]] QList<KnownHostEntry> knownHostEntries(QIODevice& text, const QString& host, int port);

enum class KnownHostMatch {
    NotListed,  // no key of this type is listed for the host
    Listed,     // this very key is listed
    OtherKey,   // only another key of the same type is listed: the key changed
    Revoked,    // the key is marked @revoked
};

// How `keyBlob` stands among a host's entries (as knownHostEntries gives
// them). Keys under @cert-authority vouch only for certificates and are
// not compared with a plain host key.
[[nodiscard]] KnownHostMatch matchKnownHost(const QList<KnownHostEntry>& entries, const QByteArray& keyBlob);

// The name a known hosts line gives `host` reached on `port`: "host" on 22
// (or 0), "[host]:port" otherwise; lower case, as OpenSSH writes it.
[[nodiscard]] QString knownHostName(const QString& host, int port);

// The key type a key blob names at its start ("ssh-ed25519"); empty when
// the blob is malformed.
[[nodiscard]] QByteArray sshKeyType(const QByteArray& keyBlob);

// The key's fingerprint as OpenSSH prints it: "SHA256:" and the unpadded
// base64 of the blob's SHA-256.
[[nodiscard]] QString sshFingerprint(const QByteArray& keyBlob);

// Appends the line "<name> <type> <base64>" for the key to `file`, creating
// its folder (0700) and the file (0600) when missing; what the file holds
// stays as it is. The failure says in Japanese why nothing was written.
[[nodiscard]] Status appendKnownHost(const QString& file, const QString& host, int port,
                                     const QByteArray& keyBlob);
