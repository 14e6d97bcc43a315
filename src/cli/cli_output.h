#pragma once

#include <QString>

#include <cstdio>

// Errors are one clear line on stderr; the caller returns a non-zero status.
inline int cliFail(const QString& message) {
    std::fprintf(stderr, "tavrel-cli: %s\n", message.toLocal8Bit().constData());
    return 1;
}

inline void cliPrint(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}
