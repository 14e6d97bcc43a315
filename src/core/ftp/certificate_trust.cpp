#include "core/ftp/certificate_trust.h"

#include "core/ftp/publish_settings.h"

#include <QSettings>
#include <QUrl>

namespace {

// "TrustedCertificates/FTPS example.com 21": a host is percent-encoded, so
// no name can reach into another key; port 0 and the protocol's own port
// are one server.
QString serverKey(const PublishTarget& target) {
    return QStringLiteral("TrustedCertificates/%1 %2 %3")
        .arg(protocolName(target.protocol), QString::fromLatin1(QUrl::toPercentEncoding(target.host.toLower())))
        .arg(portOf(target));
}

}  // namespace

QByteArray trustedCertificate(const QSettings& store, const PublishTarget& target) {
    return store.value(serverKey(target)).toString().toLatin1();
}

void trustCertificate(QSettings& store, const PublishTarget& target, const QByteArray& pem) {
    store.setValue(serverKey(target), QString::fromLatin1(pem));
    store.sync();
}
