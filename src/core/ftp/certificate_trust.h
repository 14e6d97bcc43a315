#pragma once

#include "core/ftp/publish_target.h"

#include <QByteArray>

class QSettings;

// Certificates the author chose to trust after seeing their fingerprint,
// although no authority vouches for them: one per server (protocol, host
// and port), kept in the per-user settings. Empty when none was trusted.
[[nodiscard]] QByteArray trustedCertificate(const QSettings& store, const PublishTarget& target);
void trustCertificate(QSettings& store, const PublishTarget& target, const QByteArray& pem);
