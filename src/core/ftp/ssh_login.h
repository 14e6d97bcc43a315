#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/formats/outcome.h"
#include "core/ftp/publish_target.h"
#include "core/ftp/ssh_key_file.h"

class QTemporaryFile;

// What the host key check found while an SFTP connection was made.
struct SshHostKeyCheck {
    enum class Verdict {
        NotChecked,  // no connection reached the host key (or libcurl could not check)
        Known,       // the known hosts list this key for the host: accepted
        // Not listed for the host. The connection was refused unless the
        // key's fingerprint is the target's `acceptedHostKey`.
        Unknown,
        // The host is listed with another key of the same type, or the key is
        // marked @revoked: always refused, nothing overrides it.
        Changed,
    } verdict = Verdict::NotChecked;
    QString fingerprint;   // "SHA256:…", as OpenSSH prints it
    QString keyType;       // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa"…
    QByteArray keyBase64;  // the key blob, as a known_hosts line holds it

    // What the check compares against; applySshOptions fills these in.
    QString host;
    int port = 22;
    QString acceptedFingerprint;
    QStringList knownHostsFiles;
    // The host's known key in a file of its own, which libcurl reads to ask
    // the server for that key type (it never reads or writes the user's files).
    std::shared_ptr<QTemporaryFile> keyTypeHint;
    QString keyTypeHintFor;  // "host:port" the hint was chosen for
};

// Sets the SSH options for `target` on `h`: the authentication types, the
// key file and the agent, the key's passphrase, and the host key check.
// The user name and password are set by the caller as for every protocol.
// `check` is written by the host key callback while the connection is made;
// it must outlive the request. Every request needs the call again after the
// handle's options were reset.
//
// Keys: `target.keyFile` when set; otherwise the first of ~/.ssh/id_ed25519,
// id_ecdsa, id_rsa that exists, plus the agent's keys when SSH_AUTH_SOCK is
// set (libcurl offers the file first, then the agent, in one connection).
// Password and keyboard-interactive login only when `target.password` is set
// and the server offers them after the keys were refused.
void applySshOptions(CURL* h, const PublishTarget& target, SshHostKeyCheck& check);

// The key file the login offers for `target` (see above); empty: none.
[[nodiscard]] QString sshKeyFile(const PublishTarget& target);

// Why the login's key file cannot be used, in Japanese for the author: it is
// missing, unreadable, not a private key, or encrypted while no passphrase
// was given (a default key is then left to the agent, when there is one).
// Empty when nothing stands in its way. Ask for the passphrase when
// keyNeedsPassphrase(sshKeyFile(target)) says so.
[[nodiscard]] QString sshKeyProblem(const PublishTarget& target);

// The user's known hosts file, which an accepted key is appended to
// (~/.ssh/known_hosts).
[[nodiscard]] QString knownHostsPath();

// The files the host key check reads: the user's (known_hosts and
// known_hosts2 in ~/.ssh) and the system's (/etc/ssh).
[[nodiscard]] QStringList knownHostsFiles();

// Appends the key `check` found for `host`:`port` to `file` (default: the
// user's), as OpenSSH writes it; the file is never rewritten. ~/.ssh and the
// file are created (0700 / 0600) when missing. A changed or revoked key is
// never remembered. The failure says in Japanese why nothing was written.
[[nodiscard]] Status rememberHostKey(const QString& host, int port, const SshHostKeyCheck& check,
                                     const QString& file = knownHostsPath());
