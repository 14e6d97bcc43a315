#include <QBuffer>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/formats/work_json.h"

namespace {

// Hands out three bytes at a time, so that every value straddles the
// reader's pieces somewhere.
class Trickle : public QBuffer {
protected:
    qint64 readData(char* data, qint64 size) override {
        return QBuffer::readData(data, std::min<qint64>(size, 3));
    }
};

}  // namespace

// Any bytes read to a work or a reason, the same whether read whole or a
// few bytes at a time; a document read as a work is one Qt's parser accepts
// too. A work written out reads back as itself (its image paths are
// absolute by then).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto work = readWorkJson(json, QStringLiteral("/work"));

    Trickle trickle;
    trickle.setData(json);
    trickle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    std::vector<Page> pages;
    const auto info =
        readWorkJson(trickle, QStringLiteral("/work"), [&](Page&& p) { pages.push_back(std::move(p)); });
    if (info.ok() != work.ok()) __builtin_trap();
    if (!work.ok() && info.error() != work.error()) __builtin_trap();
    if (work.ok() && (!(info.value() == work.value().postingInfo) || !(pages == work.value().pages)))
        __builtin_trap();

    // Qt's parser is more lenient (it takes ".2"), so only one way holds.
    QJsonParseError qt;
    QJsonDocument::fromJson(json, &qt);
    if (work.ok() && qt.error != QJsonParseError::NoError) __builtin_trap();

    if (!work.ok()) {
        if (work.error().isEmpty()) __builtin_trap();
        return 0;
    }
    const auto reread = readWorkJson(writeWorkJson(work.value()), QStringLiteral("/elsewhere"));
    if (!reread.ok() || !(reread.value() == work.value())) __builtin_trap();
    return 0;
}
