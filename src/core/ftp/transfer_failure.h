#pragma once

#include <QByteArray>
#include <QString>

// Why an upload stopped, told apart so the author can act on it.
struct TransferFailure {
    enum class Kind {
        None,
        HostNotFound,
        ConnectionRefused,
        Timeout,
        LoginRefused,
        TlsNotOffered,
        CertificateUntrusted,  // `fingerprint`: the certificate's SHA-256
        HostKeyUnknown,        // `fingerprint`: "SHA256:…" as OpenSSH prints it
        HostKeyChanged,
        PermissionDenied,
        DiskFull,
        NotAFolder,  // a remote name that is a file where a folder is needed
        LocalFile,   // a local file could not be read
        Cancelled,
        Other,
    };
    Kind kind = Kind::None;
    QString message;      // plain Japanese, for the author
    QString detail;       // the library's or the server's own text; may be empty
    QString fingerprint;  // for the two trust kinds
    QByteArray certificate;  // CertificateUntrusted: the certificate (PEM), to trust it
};
