#pragma once

#include <QIODevice>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/phases/block_writer.h"
#include "core/phases/phase_kinds.h"
#include "core/phases/phase_steps.h"

struct StageSize {
    std::int32_t width = 800;
    std::int32_t height = 550;
};

// Formats phases as property-file lines into a block that is handed to the
// device's writer whenever it fills, so memory stays flat however long the
// file gets. With a side file, each written phase's kind goes there too,
// here where a phase gets its number, so the two files cannot disagree.
class PhaseText final : public PhaseSink {
public:
    PhaseText(QIODevice& out, StageSize stage, PhaseKindFile* kinds = nullptr)
        : writer_(out), stage_(stage), kinds_(kinds) {}

    // Ready-made bytes, e.g. the image lines.
    void raw(std::string_view bytes);
    void setPage(std::int64_t page) {
        page_ = page;
        if (kinds_) kinds_->startPage(count_);
    }
    // What the phases handed in next are.
    void setKind(PhaseKind kind) { kind_ = kind; }
    // Writes only phases that have points; display times beyond 16 bits are
    // clamped and counted.
    void phase(std::span<const Point> outline, std::int32_t stopTime) override;
    // Writes the closing count line and whatever is buffered.
    [[nodiscard]] bool finish();

    [[nodiscard]] std::int64_t phaseCount() const { return count_; }
    [[nodiscard]] std::int64_t clampedStopTimes() const { return clamped_; }
    [[nodiscard]] bool failed() { return writer_.failed(); }

private:
    // A block is handed on once it holds this much.
    static constexpr std::size_t kFlushBytes = 256 * 1024;

    // The next phase's number as text, counted up in place: formatting it
    // anew for every phase cost a tenth of the writing.
    struct PhaseNumber {
        char digits[24] = {'0'};
        std::size_t size = 1;
        void increment();
    };

    // Room for `bytes` more at the end of the block, handing it on first
    // when it is full. Inline: it runs for every phase.
    void reserve(std::size_t bytes) {
        if (block_.used < kFlushBytes && block_.used + bytes <= block_.bytes.size()) return;
        makeRoom(bytes);
    }
    void makeRoom(std::size_t bytes);

    BlockWriter writer_;
    Block block_;
    StageSize stage_;
    PhaseKindFile* kinds_;
    PhaseKind kind_ = PhaseKind::Region;
    std::int64_t page_ = 0;
    PhaseNumber next_;
    std::int64_t count_ = 0;
    std::int64_t clamped_ = 0;
};
