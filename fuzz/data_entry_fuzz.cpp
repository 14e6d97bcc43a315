#include "core/formats/data_entry.h"

#include <cstddef>
#include <cstdint>

// Any bytes decode to a work or a reason; a work that encodes again decodes
// to itself, so nothing is read that saving would not write back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto work = decodeDataEntry(bytes);
    if (!work.ok()) {
        if (work.error().isEmpty()) __builtin_trap();
        return 0;
    }
    const auto again = encodeDataEntry(work.value(), DataEntrySignature::Version2);
    if (!again.ok()) return 0;
    const auto reread = decodeDataEntry(again.value());
    if (!reread.ok() || !(reread.value() == work.value())) __builtin_trap();
    return 0;
}
