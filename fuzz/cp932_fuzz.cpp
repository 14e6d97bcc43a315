#include "core/formats/cp932.h"

#include <cstddef>
#include <cstdint>

// Decoding never fails and whatever it decodes to must encode again unless it
// holds the replacement character of a bad byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = cp932::decodeFile(bytes);
    if (!text.contains(QChar(0xFFFD)) && !bytes.startsWith("\xEF\xBB\xBF")) {
        if (!cp932::encode(text)) __builtin_trap();
    }
    return 0;
}
