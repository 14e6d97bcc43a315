#include "core/formats/form_layout.h"

#include <cstddef>
#include <cstdint>

// Any layout file reads without crashing and never stores a name twice.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFormLayout layout;
    (void)layout.readBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const auto& entries = layout.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (layout.exists(entries[i].name) != static_cast<int>(i) + 1) __builtin_trap();
    return 0;
}
