#include "core/formats/button_set_file.h"

#include <cstddef>
#include <cstdint>

// Any definition file reads without crashing or allocating more buttons than
// its fields describe.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto set = readButtonSet(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (set && set->buttons.size() * 14 > size) __builtin_trap();
    return 0;
}
