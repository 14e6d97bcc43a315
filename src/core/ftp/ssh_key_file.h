#pragma once

#include <QString>

// What a private key file holds, as far as a login needs to know before
// offering it: PEM ("BEGIN RSA PRIVATE KEY", PKCS#8) and OpenSSH's own
// format ("BEGIN OPENSSH PRIVATE KEY", which names its cipher).
enum class SshKeyFileKind {
    Missing,
    Unreadable,
    NotPrivateKey,  // e.g. the public half (".pub") chosen by mistake
    Plain,
    Encrypted,  // needs its passphrase
};

[[nodiscard]] SshKeyFileKind inspectSshKeyFile(const QString& keyFile);

// True when `keyFile` is an encrypted private key, so a login with it needs
// its passphrase.
[[nodiscard]] bool keyNeedsPassphrase(const QString& keyFile);
