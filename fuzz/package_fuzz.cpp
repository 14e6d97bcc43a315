#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Any bytes give an index or a reason; every entry of an index is a plain,
// distinct name whose bytes lie inside the file, one after the other, and
// reads whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const auto index = readPackageIndex(in);
    if (!index.ok()) {
        if (index.error().isEmpty()) __builtin_trap();
        return 0;
    }
    const auto& entries = index.value();
    if (entries.empty()) __builtin_trap();
    qint64 end = entries.front().offset;
    for (const PackageEntry& entry : entries) {
        if (!isPlainEntryName(entry.name) || findPackageEntry(entries, entry.name) != &entry) __builtin_trap();
        if (entry.offset != end || entry.length < 0 || entry.offset + entry.length > qint64(size))
            __builtin_trap();
        end += entry.length;
        const auto read = readPackageEntry(in, entry);
        if (!read.ok() || read.value().size() != entry.length) __builtin_trap();
        if (entry.name.compare(kDataEntryName, Qt::CaseInsensitive) == 0) (void)decodeDataEntry(read.value());
    }
    return 0;
}
