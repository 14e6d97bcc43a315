#include "core/phases/phase_text.h"

#include <charconv>
#include <limits>

namespace {

constexpr std::size_t kFlushBytes = 256 * 1024;

// The camera's top-left corner on one axis: a stage-sized window centred on
// the box, the halving done in floating point.
std::int32_t cameraCorner(std::int32_t low, std::int32_t high, std::int32_t stage) {
    return roundHalfEven(static_cast<double>(std::int64_t{low} + high) / 2.0 - static_cast<double>(stage) / 2.0);
}

}  // namespace

void PhaseText::raw(std::string_view bytes) {
    buffer_.append(bytes);
    flushIfFull();
}

void PhaseText::number(std::int64_t v) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, v);
    buffer_.append(digits, result.ptr);
}

void PhaseText::phase(std::span<const Point> outline, std::int32_t stopTime) {
    if (outline.empty()) return;
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    if (stopTime < lo || stopTime > hi) {
        stopTime = stopTime < lo ? lo : hi;
        ++clamped_;
    }
    const std::int64_t k = next_++;
    buffer_.append("lp.phases.");
    number(k);
    buffer_.append(".image=");
    number(page_);
    buffer_.append("\r\nlp.phases.");
    number(k);
    buffer_.append(".poly.cord=");
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i > 0) buffer_.push_back(',');
        number(outline[i].x);
        buffer_.push_back(',');
        number(outline[i].y);
    }
    buffer_.append("\r\nlp.phases.");
    number(k);
    buffer_.append(".time=");
    number(stopTime);
    const Box box = boundingBox(outline);
    buffer_.append("\r\nlp.phases.");
    number(k);
    buffer_.append(".cord=");
    number(cameraCorner(box.left, box.right, stage_.width));
    buffer_.push_back(',');
    number(cameraCorner(box.top, box.bottom, stage_.height));
    buffer_.append("\r\n");
    flushIfFull();
}

bool PhaseText::finish() {
    buffer_.append("lp.phases.count=");
    number(next_);
    buffer_.append("\r\n");
    return flush();
}

void PhaseText::flushIfFull() {
    if (buffer_.size() >= kFlushBytes) flush();
}

bool PhaseText::flush() {
    if (!failed_ && !buffer_.empty()) {
        const auto size = static_cast<qint64>(buffer_.size());
        failed_ = out_.write(buffer_.data(), size) != size;
    }
    buffer_.clear();
    return !failed_;
}
