#include "core/formats/work_json.h"

#include <cstddef>
#include <cstdint>

// Any bytes read to a work or a reason; a work written out reads back as
// itself (its image paths are absolute by then).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto work = readWorkJson(json, QStringLiteral("/work"));
    if (!work.ok()) {
        if (work.error().isEmpty()) __builtin_trap();
        return 0;
    }
    const auto reread = readWorkJson(writeWorkJson(work.value()), QStringLiteral("/elsewhere"));
    if (!reread.ok() || !(reread.value() == work.value())) __builtin_trap();
    return 0;
}
