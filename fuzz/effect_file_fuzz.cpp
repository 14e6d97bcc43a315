#include <cstddef>
#include <cstdint>

#include "core/formats/cp932.h"
#include "core/formats/effect_file.h"

// Any bytes parse to an effect or a reason; an effect holds only stop
// times, move times and one-point effect points, and its count matches.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const EffectFileResult r = parseEffectText(cp932::decodeFile(bytes), {"/icons", "/icons/special.bmp"});
    if (!r.effect) {
        if (r.error.isEmpty()) __builtin_trap();
        return 0;
    }
    if (static_cast<std::size_t>(r.effect->directionCount) != r.effect->directions.size()) __builtin_trap();
    for (const Direction& d : r.effect->directions) {
        const bool timing = (d.kind == KindStopTime || d.kind == KindMoveTime) && !d.points;
        const bool point =
            d.kind == KindEffectPoint && d.pointCount == 1 && d.points && d.points->size() == 1;
        if (!timing && !point) __builtin_trap();
    }
    return 0;
}
