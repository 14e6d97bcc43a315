#include "core/phases/phase_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The camera's top-left corner on one axis: a stage-sized window centred on
// the box, the halving done in floating point.
std::int32_t cameraCorner(std::int32_t low, std::int32_t high, std::int32_t stage) {
    return roundForStep(static_cast<double>(std::int64_t{low} + high) / 2.0 -
                        static_cast<double>(stage) / 2.0);
}

// The hot path writes straight into the reserved buffer through a cursor.
template <std::size_t N>
inline char* put(char* p, const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <typename U>
inline int digitCount(U u) {
    int n = 1;
    while (u >= 10000) {
        u /= 10000;
        n += 4;
    }
    return n + (u >= 10) + (u >= 100) + (u >= 1000);
}

template <typename U>
inline char* putDigits(char* p, U u) {
    char* const end = p + digitCount(u);
    char* b = end;
    while (u >= 100) {
        const auto pair = 2 * (u % 100);
        b -= 2;
        b[0] = kDigitPairs[pair];
        b[1] = kDigitPairs[pair + 1];
        u /= 100;
    }
    if (u >= 10) {
        b[-2] = kDigitPairs[2 * u];
        b[-1] = kDigitPairs[2 * u + 1];
    } else {
        b[-1] = static_cast<char>('0' + u);
    }
    return end;
}

// Decimal digits two at a time, written back to front in place, in 32-bit
// arithmetic whenever the value allows; the library's general conversion
// is not inlined and costs more than the rest of a phase together.
inline char* putWide(char* p, std::uint64_t u) {
    return u <= 0xFFFFFFFFu ? putDigits(p, static_cast<std::uint32_t>(u)) : putDigits(p, u);
}

// The text of every number below 10 000, the size of nearly every
// coordinate: one four-byte copy writes it.
struct SmallNumbers {
    char text[10000][4];
    std::uint8_t size[10000];
};

constexpr SmallNumbers makeSmallNumbers() {
    SmallNumbers t{};
    for (int v = 0; v < 10000; ++v) {
        const int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
        int rest = v;
        for (int i = n - 1; i >= 0; --i) {
            t.text[v][i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        t.size[v] = static_cast<std::uint8_t>(n);
    }
    return t;
}

constexpr SmallNumbers kSmallNumbers = makeSmallNumbers();

// Writes up to four bytes past the number's end; every caller's room
// covers them and the next write overwrites them.
inline char* put(char* p, std::int64_t v) {
    std::uint64_t u = static_cast<std::uint64_t>(v);
    if (v < 0) {
        *p++ = '-';
        u = 0 - u;
    }
    if (u < 10000) {
        std::memcpy(p, kSmallNumbers.text[u], 4);
        return p + kSmallNumbers.size[u];
    }
    return putWide(p, u);
}

}  // namespace

void PhaseText::PhaseNumber::increment() {
    std::size_t i = size;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
        return;
    }
    std::memmove(digits + 1, digits, size);
    digits[0] = '1';
    ++size;
}

void PhaseText::makeRoom(std::size_t bytes) {
    if (block_.used >= kFlushBytes) block_ = writer_.write(std::move(block_));
    if (block_.bytes.size() < block_.used + bytes)
        block_.bytes.resize(std::max(block_.used + bytes, kFlushBytes * 2));
}

void PhaseText::raw(std::string_view bytes) {
    reserve(bytes.size());
    std::memcpy(block_.bytes.data() + block_.used, bytes.data(), bytes.size());
    block_.used += bytes.size();
}

void PhaseText::phase(std::span<const Point> outline, std::int32_t stopTime) {
    if (outline.empty()) return;
    if (kinds_) kinds_->add(kind_);
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    if (stopTime < lo || stopTime > hi) {
        stopTime = stopTime < lo ? lo : hi;
        ++clamped_;
    }
    // Four lines of at most 64 characters besides the points, and at most
    // 24 characters a point.
    reserve(4 * 64 + outline.size() * 24);
    // The phase number on each of its four lines; a fixed-size copy is
    // inlined, and the reserved room covers the bytes past the number.
    const auto number = [this](char* at) {
        std::memcpy(at, next_.digits, sizeof next_.digits);
        return at + next_.size;
    };
    char* p = block_.bytes.data() + block_.used;
    p = put(p, "lp.phases.");
    p = number(p);
    p = put(p, ".image=");
    p = put(p, page_);
    p = put(p, "\r\nlp.phases.");
    p = number(p);
    p = put(p, ".poly.cord=");
    // The box the camera centres on is gathered on the way (phaseBox).
    Box box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point pt = outline[i];
        if (i > 0) *p++ = ',';
        p = put(p, std::int64_t{pt.x});
        *p++ = ',';
        p = put(p, std::int64_t{pt.y});
        box.left = std::min(box.left, pt.x);
        box.top = std::min(box.top, pt.y);
        box.right = std::max(box.right, pt.x);
        box.bottom = std::max(box.bottom, pt.y);
    }
    if (outline.size() == 1) box = phaseBox(outline);
    p = put(p, "\r\nlp.phases.");
    p = number(p);
    p = put(p, ".time=");
    p = put(p, std::int64_t{stopTime});
    p = put(p, "\r\nlp.phases.");
    p = number(p);
    p = put(p, ".cord=");
    p = put(p, std::int64_t{cameraCorner(box.left, box.right, stage_.width)});
    *p++ = ',';
    p = put(p, std::int64_t{cameraCorner(box.top, box.bottom, stage_.height)});
    p = put(p, "\r\n");
    block_.used = static_cast<std::size_t>(p - block_.bytes.data());
    next_.increment();
    ++count_;
}

bool PhaseText::finish() {
    reserve(64);
    char* p = block_.bytes.data() + block_.used;
    p = put(p, "lp.phases.count=");
    p = put(p, count_);
    p = put(p, "\r\n");
    block_.used = static_cast<std::size_t>(p - block_.bytes.data());
    block_ = writer_.write(std::move(block_));
    return writer_.finish();
}
