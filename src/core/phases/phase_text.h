#pragma once

#include <QIODevice>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/phases/block_writer.h"
#include "core/phases/phase_steps.h"

struct StageSize {
    std::int32_t width = 800;
    std::int32_t height = 550;
};

// Formats phases as property-file lines into a block that is handed to the
// device's writer whenever it fills, so memory stays flat however long the
// file gets.
class PhaseText final : public PhaseSink {
public:
    PhaseText(QIODevice& out, StageSize stage) : writer_(out), stage_(stage) {}

    // Ready-made bytes, e.g. the image lines.
    void raw(std::string_view bytes);
    void setPage(std::int64_t page) { page_ = page; }
    // Writes only phases that have points; display times beyond 16 bits are
    // clamped and counted.
    void phase(std::span<const Point> outline, std::int32_t stopTime) override;
    // Writes the closing count line and whatever is buffered.
    [[nodiscard]] bool finish();

    [[nodiscard]] std::int64_t phaseCount() const { return next_; }
    [[nodiscard]] std::int64_t clampedStopTimes() const { return clamped_; }
    [[nodiscard]] bool failed() { return writer_.failed(); }

private:
    // Room for `bytes` more at the end of the block, handing it on first
    // when it is full.
    void reserve(std::size_t bytes);

    BlockWriter writer_;
    Block block_;
    StageSize stage_;
    std::int64_t page_ = 0;
    std::int64_t next_ = 0;
    std::int64_t clamped_ = 0;
};
