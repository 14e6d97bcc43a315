/*
 * Builds the nine-line CP932 posting text from a PostingInfo and writes it through QSaveFile, so
 * the target is replaced only after every line encoded and the write was committed.
 */
#include "core/formats/posting_info_text.h"

#include "core/formats/cp932.h"

#include <QSaveFile>

namespace {
constexpr std::uint8_t kGenreOther = 99;
}

Outcome<QByteArray> postingInfoText(const PostingInfo& info) {
    const QString lines[] = {
        info.loginName,
        QString::number(info.proFlag),
        info.proFlag == 1 ? info.magazine : QString(),
        QStringLiteral("%1").arg(info.genreCode, 2, 10, QLatin1Char('0')),
        info.genreCode == kGenreOther ? info.genreOther : QString(),
        info.title,
        info.comment,
        info.authorName,
        info.authorUrl,
    };
    QByteArray text;
    for (const QString& line : lines) {
        const auto bytes = cp932::encode(line);
        // The first line CP932 cannot hold stops the whole text.
        if (!bytes)
            return Failure{
                QStringLiteral("保存できない文字「%1」があります。").arg(cp932::firstUnencodable(line))};
        text += *bytes + "\r\n";
    }
    return text;
}

Status writePostingInfoText(const QString& path, const PostingInfo& info) {
    const auto text = postingInfoText(info);
    if (!text.ok()) return Failure{text.error()};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.value()) != text.value().size() || !file.commit())
        return Failure{file.errorString() + QStringLiteral("\r\r") + path};
    return succeeded();
}
