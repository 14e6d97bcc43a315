#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

// The server's own certificate (PEM) among what libcurl collected during a
// TLS handshake (CURLINFO_CERTINFO); empty when there is none.
[[nodiscard]] QByteArray serverCertificate(const curl_certinfo* info);

// The SHA-256 of the certificate's bytes, "AB:CD:…" as browsers show it;
// empty for text that holds no certificate.
[[nodiscard]] QString certificateFingerprint(const QByteArray& pem);
