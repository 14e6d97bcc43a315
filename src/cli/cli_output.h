#pragma once

#include <QString>

#include <cstdio>

// Errors are one clear line on stderr; the caller returns a non-zero status.
inline int cliFail(const QString& message) {
    // Messages made for a message box break lines with CR; here they stay on one.
    const QString line = message.simplified();
    std::fprintf(stderr, "tavrel-cli: %s\n", line.toLocal8Bit().constData());
    return 1;
}

inline void cliPrint(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

// A notice on stderr that does not stop the command.
inline void cliWarn(const QString& message) {
    std::fprintf(stderr, "tavrel-cli: %s\n", message.simplified().toLocal8Bit().constData());
}
