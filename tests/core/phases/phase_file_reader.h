/*
 * Splits the bytes of a property file back into its image URLs and per-phase fields so tests can
 * compare them. Each line is key=value ending in CR LF. Keys of the form lp.phases.<k>.<field>
 * fill phases[k], lp.images.*.URL values are collected in file order, and lp.phases.count sets
 * phaseCount.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// A property file split back into its phases, so tests can state what was
// written without spelling out every line.
struct WrittenPhase {
    // The -1 here and in phaseCount mark a value that was never written.
    int image = -1;
    QString poly;
    int time = 0;
    QString cord;
};

struct WrittenPhaseFile {
    QStringList imageUrls;
    std::vector<WrittenPhase> phases;
    int phaseCount = -1;
};

inline WrittenPhaseFile readPhaseFile(const QByteArray& bytes) {
    WrittenPhaseFile file;
    QList<QByteArray> lines = bytes.split('\n');
    // The newline after the last line leaves an empty piece, which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray line : lines) {
        // Every line, the last included, is expected to end in CR; otherwise a real character is
        // lost.
        line.chop(1);  // the CR
        // Latin-1 maps each byte to one character, so the byte values of the file are kept as they
        // are.
        const QString text = QString::fromLatin1(line);
        // The value is everything after the first '=', so a value that holds '=' is kept whole.
        const QString value = text.section(u'=', 1);
        const QString key = text.section(u'=', 0, 0);
        if (key == "lp.phases.count") file.phaseCount = value.toInt();
        if (key.startsWith("lp.images.") && key.endsWith(".URL")) file.imageUrls << value;
        if (!key.startsWith("lp.phases.") || key == "lp.phases.count") continue;
        // k is the third dot-separated part of the key. The vector grows to fit, so phases may
        // come in any order, and gaps keep their default values.
        const int k = key.section(u'.', 2, 2).toInt();
        if (static_cast<std::size_t>(k) >= file.phases.size())
            file.phases.resize(static_cast<std::size_t>(k) + 1);
        WrittenPhase& p = file.phases[static_cast<std::size_t>(k)];
        if (key.endsWith(".image")) p.image = value.toInt();
        if (key.endsWith(".poly.cord")) p.poly = value;
        if (key.endsWith(".time")) p.time = value.toInt();
        // Keys ending in ".poly.cord" also end in ".cord", so they are excluded here to keep the
        // polygon out of cord.
        if (key.endsWith(".cord") && !key.endsWith(".poly.cord")) p.cord = value;
    }
    return file;
}
