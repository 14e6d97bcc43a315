/*
 * Encodes a drag's tag and element number as MIME data marked with this process's ID, and reads it
 * back only when that ID matches. It also turns a source tag into the drop meaning the direction
 * list acts on. writeDragSource and readDragSource must agree on three newline-separated fields:
 * process ID, tag, element.
 */
#include "core/directions/drag_source.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

namespace {

const QString kMimeType = QStringLiteral("application/x-tavrel-drag-source");
const QString kEffectPrefix = QStringLiteral("m:");

std::optional<int> number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

DropMeaning dropMeaning(const DragSource& source) {
    const QString& tag = source.tag;
    // The fixed tool tags are tested before the numeric check, so only those exact words mean
    // icons; any numeric tag is a list item and carries the element number, not the tag's value.
    if (tag == QStringLiteral("move")) return {DropMeaning::MoveIcon, -1};
    if (tag == QStringLiteral("stop")) return {DropMeaning::StopIcon, -1};
    if (number(tag)) return {DropMeaning::ListItem, source.element};
    if (tag.startsWith(kEffectPrefix)) {
        const std::optional<int> index = number(tag.mid(kEffectPrefix.size()));
        // An effect tag with a negative or non-numeric index falls through to Unknown.
        if (index && *index >= 0) return {DropMeaning::Effect, *index};
    }
    return {};
}

QString effectTag(int index) {
    return kEffectPrefix + QString::number(index);
}

void writeDragSource(QMimeData& data, const DragSource& source) {
    const QStringList fields{QString::number(QCoreApplication::applicationPid()), source.tag,
                             QString::number(source.element)};
    data.setData(kMimeType, fields.join(QLatin1Char('\n')).toUtf8());
}

std::optional<DragSource> readDragSource(const QMimeData& data) {
    if (!data.hasFormat(kMimeType)) return std::nullopt;
    const QStringList fields = QString::fromUtf8(data.data(kMimeType)).split(QLatin1Char('\n'));
    // A tag holding a newline would split into more fields and be rejected here.
    if (fields.size() != 3) return std::nullopt;
    bool pidOk = false;
    // Both a non-numeric first field and a different process ID reject the data.
    if (fields[0].toLongLong(&pidOk) != QCoreApplication::applicationPid() || !pidOk) return std::nullopt;
    const std::optional<int> element = number(fields[2]);
    if (!element) return std::nullopt;
    return DragSource{fields[1], *element};
}
