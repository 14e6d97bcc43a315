#include "core/ftp/server_certificate.h"

#include <QCryptographicHash>

namespace {

const QByteArray kBegin = "-----BEGIN CERTIFICATE-----";
const QByteArray kEnd = "-----END CERTIFICATE-----";

}  // namespace

QByteArray serverCertificate(const curl_certinfo* info) {
    // The chain starts with the server's own certificate.
    if (info == nullptr || info->num_of_certs < 1) return {};
    for (const curl_slist* item = info->certinfo[0]; item != nullptr; item = item->next) {
        const QByteArray field(item->data);
        if (field.startsWith("Cert:")) return field.mid(5).trimmed() + '\n';
    }
    return {};
}

QString certificateFingerprint(const QByteArray& pem) {
    const qsizetype begin = pem.indexOf(kBegin);
    const qsizetype end = pem.indexOf(kEnd, begin + 1);
    if (begin < 0 || end < 0) return {};
    const QByteArray body = pem.mid(begin + kBegin.size(), end - begin - kBegin.size());
    const QByteArray der = QByteArray::fromBase64(body.simplified().replace(' ', QByteArray()));
    if (der.isEmpty()) return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}
