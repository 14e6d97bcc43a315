#pragma once

#include <QByteArray>
#include <QString>

// The protocols an author's own server may speak.
enum class RemoteProtocol { Ftp, Ftps, Sftp };

// Where and as whom one upload publishes. Filled from the publish settings
// (GUI) or the command line; the password is asked for when needed and is
// never logged, shown or stored here in the clear.
struct PublishTarget {
    RemoteProtocol protocol = RemoteProtocol::Ftp;
    QString host;
    int port = 0;  // 0: the protocol's own (21 for FTP and FTPS, 22 for SFTP)
    QString userName;
    QString password;
    // The remote folder the local folder is published into; empty: the
    // login folder. The local folder itself arrives there under its own name.
    QString remoteFolder;
    bool passive = true;
    // Remote files (and folders) the local folder no longer has are deleted.
    bool deleteRemoved = false;
    // SFTP: the private key file; empty: the agent, then the usual key files.
    QString keyFile;
    // SFTP: the passphrase of an encrypted key, when asked for.
    QString keyPassphrase;
    // FTPS: a certificate (PEM) the author chose to trust for this server
    // although no authority vouches for it.
    QByteArray trustedCertificate;
    // SFTP: a host key fingerprint ("SHA256:…") the author accepted for
    // this run although the known hosts do not list it.
    QString acceptedHostKey;
};
