#pragma once

#include "core/formats/byte_reader.h"

#include <QByteArray>
#include <QList>

#include <utility>

// A package put together byte by byte, so tests can build the damaged and
// hostile ones no writer would make: the raw header text, then a length
// table and bodies as given.
struct RawEntry {
    QByteArray name;
    QByteArray body;
};

inline QByteArray rawPackage(const QList<RawEntry>& entries, const QByteArray& countLine = QByteArray()) {
    QByteArray out = countLine.isNull() ? " " + QByteArray::number(entries.size()) + " \r\n" : countLine;
    for (const RawEntry& e : entries) out += e.name + "\r\n";
    ByteWriter table(out);
    for (const RawEntry& e : entries) table.i32(static_cast<std::int32_t>(e.body.size()));
    for (const RawEntry& e : entries) out += e.body;
    return out;
}
